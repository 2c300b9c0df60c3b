#include "exportkit/filter_angle.h"

namespace kvx {

int32_t WholeFilterDegrees(int32_t angle)
{
    const float radians = float(double(angle) / 65536.0);
    const float degrees = float(double(radians) * 180.0 / double(kSinglePi));
    const double thousandths = double(degrees) * 1000.0;
    // At most 32,768 radians: the whole degrees fit an int32.
    return int32_t(int64_t(degrees > 0 ? thousandths + 5 : thousandths - 5) / 1000);
}

} // namespace kvx
