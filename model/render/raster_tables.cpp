/*
 * Fills the tables from floating-point formulas turned into integers. SharedRasterTables runs
 * Build on its first call, makes other threads that call meanwhile wait for it, and returns the
 * same object from then on.
 */
#include "model/render/raster_tables.h"

#include <cmath>
#include <memory>
#include <mutex>

namespace kvx {

namespace {

// Single precision throughout, as the ramp's colour space tables are made.
uint8_t SrgbToLinear(int i)
{
    const float x = float(i) * (1.0f / 255.0f);
    // This branch truncates while the curve rounds: 10 gives 0 (from 0.77) and 11 gives 1 (from
    // 0.85).
    if (x <= 0.04045f) return uint8_t(float(i) / 12.92f);
    return uint8_t(255.0f * std::pow((x + 0.055f) / 1.055f, 2.4f) + 0.5f);
}

uint8_t LinearToSrgb(int i)
{
    const float x = float(i) * (1.0f / 255.0f);
    // Only 0 comes here, since 1 / 255 is already above the limit; 1 gives 13 through the curve.
    if (x <= 0.0031308f) return uint8_t(float(i) * 12.92f);
    return uint8_t(255.0f * (1.055f * std::pow(x, 1.0f / 2.4f) - 0.055f) + 0.5f);
}

std::unique_ptr<RasterTables> Build()
{
    auto t = std::make_unique<RasterTables>();
    for (int i = 0; i < 256; ++i) {
        t->srgbToLinear[i] = SrgbToLinear(i);
        t->linearToSrgb[i] = LinearToSrgb(i);
    }
    for (int i = 0; i <= 64; ++i) {
        const double r = i / 64.0;
        t->vectorLength[i] = std::llround(1048576.0 * std::sqrt(1.0 + r * r));
    }
    // The repeated entry keeps a read of i + 1 inside the table when i is 64.
    t->vectorLength[65] = t->vectorLength[64];
    const double pi = std::acos(-1.0);
    for (int k = 0; k <= 512; ++k) t->sine[k] = int64_t(std::floor(2147483648.0 * std::sin(k * 0.25 * pi / 180.0)));
    for (int k = 0; k <= 1024; ++k) t->arctangent[k] = std::llround(std::atan(k / 1024.0) * 180.0 / pi * 65536.0);
    t->arctangent[1025] = t->arctangent[1024];
    return t;
}

} // namespace

const RasterTables& SharedRasterTables()
{
    static std::once_flag once;
    static std::unique_ptr<RasterTables> tables;
    std::call_once(once, [] { tables = Build(); });
    return *tables;
}

} // namespace kvx
