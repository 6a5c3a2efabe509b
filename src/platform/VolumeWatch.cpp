/*
 * Defines the virtual destructor out of line, which gives the class one home file.
 */
#include "platform/VolumeWatch.h"

namespace kartotex {

VolumeWatch::~VolumeWatch() = default;

} // namespace kartotex
