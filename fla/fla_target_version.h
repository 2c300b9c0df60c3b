// The FLA format version every stream writer of an export reads (6 and
// below, 7, 8, 9, 10 and above pick encodings). Process-wide, as the record
// writers are many and deep; only a driver holding the export lock
// (ExportRun) sets it, so two exports never see each other's value.
#pragma once

#include <atomic>

namespace kvx {

inline constexpr int kInitialFlaTargetVersion = 6;

int FlaTargetVersion();
void SetFlaTargetVersion(int version);

// Sets the version for a scope and puts the old one back at its end.
class ScopedFlaTargetVersion {
public:
    explicit ScopedFlaTargetVersion(int version);
    ~ScopedFlaTargetVersion();
    ScopedFlaTargetVersion(const ScopedFlaTargetVersion&) = delete;
    ScopedFlaTargetVersion& operator=(const ScopedFlaTargetVersion&) = delete;

private:
    int previous_;
};

} // namespace kvx
