// The importer notifies the "ImportSWF" subject with 40 to 80 while it
// builds the model; the FLA and XFL drivers show that as 0 to 40 of their
// own progress. The relay registers the subject for the life of a scope
// (under an ExportRun, so no other export owns the name meanwhile).
#pragma once

#include "util/progress_subjects.h"

#include <memory>

namespace kvx {

struct ExportContext;

class ImportProgressRelay : private CObserver {
public:
    explicit ImportProgressRelay(const ExportContext& context);
    ~ImportProgressRelay() override;
    ImportProgressRelay(const ImportProgressRelay&) = delete;
    ImportProgressRelay& operator=(const ImportProgressRelay&) = delete;

private:
    // Reports (1, value - 40).
    void Update(int value) override;

    const ExportContext& context_;
    std::shared_ptr<CSubject> subject_;
};

} // namespace kvx
