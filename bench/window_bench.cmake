# The window under load: a 1 MiB paste then a command, a command to its repainted answer, a full
# repaint of the window.
add_executable(window_bench ${CMAKE_CURRENT_LIST_DIR}/window_bench.cpp)
target_link_libraries(window_bench PRIVATE kelvo_app kelvo_guibench_main Qt6::Test kelvo_warnings)
