// How a caller follows an import and stops it.
#pragma once

namespace kvx {

class ImportObserver {
public:
    // 40 to 80 while the records are converted, as the "ImportSWF" subject
    // hears it.
    virtual void ImportProgress(int percent) = 0;
    // Asked after each record; true ends the import (it returns false).
    virtual bool ImportCancelled() = 0;

protected:
    ~ImportObserver() = default;
};

} // namespace kvx
