/*
 * The narrow what() text is fixed; the message travels through wwhat().
 */
#include "base/WideError.h"

WideError::~WideError() = default;

const char* WideError::what() const noexcept { return "WideError"; }
