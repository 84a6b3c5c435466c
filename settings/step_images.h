#pragma once

// The step builder's 18 small pictures, shared by its command tree and its
// step list, drawn at run time (see StepImage in step_commands.h for the
// indexes the catalogue uses).

#include <QPixmap>

namespace rv {

// Index 0 to 17; any other index gives the picture of an unknown step.
QPixmap StepImagePixmap(int index);

}  // namespace rv
