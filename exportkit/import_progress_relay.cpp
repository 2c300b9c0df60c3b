#include "exportkit/import_progress_relay.h"

#include "exportkit/export_context.h"

namespace kvx {

namespace {

// Where the importer's values start.
constexpr int kImportBase = 40;

} // namespace

ImportProgressRelay::ImportProgressRelay(const ExportContext& context)
    : context_(context), subject_(std::make_shared<CSubject>())
{
    subject_->Attach(this);
    CSubjectManager::GetInstance().Register(kImportSwfSubject, subject_);
}

ImportProgressRelay::~ImportProgressRelay()
{
    // Only our own registration goes; a walk that found the subject keeps
    // it alive, and Detach makes sure it never calls back into this relay.
    if (CSubjectManager::GetInstance().Find(kImportSwfSubject) == subject_)
        CSubjectManager::GetInstance().Unregister(kImportSwfSubject);
    subject_->Detach(this);
}

void ImportProgressRelay::Update(int value) { context_.Progress(1, value - kImportBase); }

} // namespace kvx
