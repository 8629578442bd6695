// Number boxes of the settings pages, read when they lose the focus. While
// the control window is on screen a refused value brings the framework's
// validation message and the focus back to the box; once it is hidden (the
// focus left with it) a valid value is still taken and a refused one is
// dropped without a word, so no message box pops up for a hidden window.
#pragma once
#include "Dialog.h"

// Reads box `id` of `page` into value when it holds a whole number within
// min..max; false, value unchanged, otherwise. While a validation message is
// up, the focus moves that it causes read nothing.
bool ReadNumberBox(framework::Dialog& page, int id, int& value, int min, int max);
