// Small value records shared by the writer's tags: rectangle, matrix,
// colour, string and colour transform.
#pragma once

#include "swf/records/swf_values.h"

#include <cstdint>
#include <string>

namespace kvx {

class FBitStream;

class FRect {
public:
    FRect(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax) : rect_{xmin, xmax, ymin, ymax} {}
    void Write(FBitStream& out) const;
    const kvx::TwipsRect& Value() const { return rect_; }

private:
    kvx::TwipsRect rect_;
};

class FMatrix {
public:
    // The empty matrix: a single zero byte.
    FMatrix() = default;
    FMatrix(bool hasScale, int32_t scaleX, int32_t scaleY, bool hasRotate, int32_t rotateSkew0,
            int32_t rotateSkew1, int32_t translateX, int32_t translateY);
    void Write(FBitStream& out) const;
    const SWFMatrix& Value() const { return matrix_; }
    bool IsEmpty() const { return empty_; }
    bool HasScale() const { return hasScale_; }
    bool HasRotate() const { return hasRotate_; }

private:
    bool empty_ = true;
    bool hasScale_ = false;
    bool hasRotate_ = false;
    SWFMatrix matrix_;
};

class FColor {
public:
    FColor(uint8_t r, uint8_t g, uint8_t b) : argb_(0xFF000000u | r << 16 | g << 8 | b) {}
    FColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
        : argb_(uint32_t(a) << 24 | r << 16 | g << 8 | b), withAlpha_(true) {}
    // The flag alone decides whether alpha is written.
    void SetWithAlpha(bool withAlpha) { withAlpha_ = withAlpha; }
    void Write(FBitStream& out) const;
    uint32_t Argb() const { return argb_; }
    bool WithAlpha() const { return withAlpha_; }

private:
    uint32_t argb_;
    bool withAlpha_ = false;
};

// Bytes as the caller supplies them (program UTF-8 or the legacy code page).
class FString {
public:
    explicit FString(std::string bytes) : bytes_(std::move(bytes)) {}
    size_t Length() const { return bytes_.size(); }
    void Write(FBitStream& out, bool withTerminator) const;

private:
    std::string bytes_;
};

class FACXForm {
public:
    virtual ~FACXForm() = default;
    virtual void Write(FBitStream& out) const = 0;
};

class FCXFormWAlpha : public FACXForm {
public:
    FCXFormWAlpha(bool hasAdd, bool hasMult, int32_t multRed, int32_t multGreen, int32_t multBlue,
                  int32_t multAlpha, int32_t addRed, int32_t addGreen, int32_t addBlue, int32_t addAlpha);
    void Write(FBitStream& out) const override;

private:
    bool hasAdd_, hasMult_;
    int bits_;
    int32_t mult_[4];
    int32_t add_[4];
};

} // namespace kvx
