# One paint of the wallpaper, composed off screen, beside the same tiles drawn straight on.
add_executable(wallpaper_bench ${CMAKE_CURRENT_LIST_DIR}/wallpaper_bench.cpp)
target_link_libraries(wallpaper_bench PRIVATE kelvo_controls kelvo_guibench_main kelvo_warnings)
target_compile_definitions(wallpaper_bench PRIVATE
  KELVO_TILE_FILE="${KELVO_SOURCE_ROOT}/resources/tile.bmp")
