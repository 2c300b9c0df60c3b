/*
 * Decides whether an existing file may be replaced, from one answer that all threads share during
 * a run. Beginning a run sets an answer that covers no further file, so the first existing file
 * goes to the installed prompt, whose reply is stored and steers later calls. Ending a run stores
 * an overwrite that applies to all, so nobody is asked.
 */
#include "util/overwrite_prompt.h"

#include "util/file_io.h"

#include <atomic>
#include <mutex>

namespace kvx {

namespace {

std::atomic<OverwritePrompt*> g_overwritePrompt{nullptr};
std::mutex g_answerMutex;
OverwriteAnswer g_answer;  // program start: overwrite, applied to all
thread_local uint64_t t_refusals = 0;

OverwriteAnswer CurrentAnswer()
{
    std::lock_guard lock(g_answerMutex);
    return g_answer;
}

void StoreAnswer(const OverwriteAnswer& answer)
{
    std::lock_guard lock(g_answerMutex);
    g_answer = answer;
}

} // namespace

void SetOverwritePrompt(OverwritePrompt* prompt) { g_overwritePrompt.store(prompt); }

void BeginOverwriteRun() { StoreAnswer({OverwriteChoice::Overwrite, false}); }

void EndOverwriteRun() { StoreAnswer({OverwriteChoice::Overwrite, true}); }

bool IsOverwriteRunCancelled() { return CurrentAnswer().answer == OverwriteChoice::Cancel; }

bool ConfirmOverwriteFile(const std::string& path)
{
    OverwriteAnswer answer = CurrentAnswer();
    // After a Cancel the disk is not looked at: new files are refused as well.
    if (answer.answer != OverwriteChoice::Cancel && !PathExistsAnsi(path)) return true;
    if (answer.answer != OverwriteChoice::Cancel && !answer.applyToAll) {
        // Not asked under the lock: the dialog runs on the UI thread, which
        // may itself be writing.
        if (OverwritePrompt* prompt = g_overwritePrompt.load()) {
            answer = prompt->Ask(path);
            // A Skip without applyToAll is asked again at the next existing file; a Cancel holds
            // whatever its flag says.
            StoreAnswer(answer);
        }
    }
    if (answer.answer == OverwriteChoice::Overwrite) return true;
    ++t_refusals;
    return false;
}

uint64_t OverwriteRefusalCount() { return t_refusals; }

ScopedOverwriteRun::ScopedOverwriteRun(OverwritePrompt* prompt)
{
    SetOverwritePrompt(prompt);
    BeginOverwriteRun();
}

ScopedOverwriteRun::~ScopedOverwriteRun()
{
    EndOverwriteRun();
    SetOverwritePrompt(nullptr);
}

} // namespace kvx
