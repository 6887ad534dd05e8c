#pragma once

#include <QObject>

class QWidget;

namespace kelvo {
Q_NAMESPACE

// Where a control sits in its parent's client area; the parent's layout is realignChildren.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
Q_ENUM_NS(TAlign)

// Reads a widget's "Align" value (declared or dynamic property); alNone when it has none.
TAlign alignOf(const QWidget* widget);

// Lays out the parent's direct visible children by their Align, in creation order: alTop and
// alBottom take full-width strips off the top and bottom, alLeft and alRight full-height strips
// off what remains, alClient fills the rest; alNone children are left where they are.
void realignChildren(QWidget* parent);

// Makes the control's parent re-run realignChildren whenever it or the control is resized,
// shown or hidden, and realigns at once; safe to call again (after a reparent, an Align change).
void trackAlignment(QWidget* control);

}  // namespace kelvo
