/*
 * Turns the SWF fixed-point matrix and colour transform into the model's float terms, written into
 * an object the caller supplies.
 */
#include "model/value/swf_conversions.h"

namespace kvx {

void MatrixFromSwf(const SWFMatrix& swf, zelMatrix& model)
{
    // 98304 gives 1.5. Float holds 24 significant bits, so longer raw values are rounded.
    model.scaleX = float(swf.scaleX) / 65536.0f;
    model.skew0 = float(swf.rotateSkew0) / 65536.0f;
    model.skew1 = float(swf.rotateSkew1) / 65536.0f;
    model.scaleY = float(swf.scaleY) / 65536.0f;
    model.translateX = swf.translateX;
    model.translateY = swf.translateY;
}

void ReadSwfCxform(const SWFCxform& swf, zelCxform& model)
{
    // 128 gives 0.5; the additions below are not scaled.
    model.alphaMul = float(swf.alphaMul) / 256.0f;
    model.redMul = float(swf.redMul) / 256.0f;
    model.greenMul = float(swf.greenMul) / 256.0f;
    model.blueMul = float(swf.blueMul) / 256.0f;
    model.alphaAdd = swf.alphaAdd;
    model.redAdd = swf.redAdd;
    model.greenAdd = swf.greenAdd;
    model.blueAdd = swf.blueAdd;
}

} // namespace kvx
