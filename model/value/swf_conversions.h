// The SWF layer's parsed matrix and colour transform in the model's forms.
#pragma once

#include "model/value/cxform.h"
#include "model/value/matrix.h"
#include "swf/records/swf_values.h"

// Scale and skew terms are the 16.16 values divided by 65536; translations copied.
namespace kvx {

void MatrixFromSwf(const SWFMatrix& swf, zelMatrix& model);
// Multipliers are the 8.8 values divided by 256 (256 gives 1.0); additions copied.
void ReadSwfCxform(const SWFCxform& swf, zelCxform& model);

} // namespace kvx
