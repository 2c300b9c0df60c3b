/*
 * Holds the settings in memory and writes them back by replaying changes on the file's current
 * content. Each write or delete is applied to the data in memory at once, so reads see it, and is
 * also queued. Saving takes the lock, reads the file afresh, applies the queue in order and
 * replaces the file. Only after that succeeds does the merged result become the data in memory and
 * the queue empty.
 */
#include "appcore/profile_store.h"

#include "appcore/profile_text.h"
#include "util/file_io.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvx {

namespace {

// Save creates the file when it is Missing but gives up when reading Failed, so the two must stay
// apart. A file over the size limit counts as Ok with empty text.
enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadProfileFile(const std::string& path, std::string& text)
{
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    struct stat st {};
    // A folder can be opened for reading too, so the type is checked before any read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadResult::Failed;
    }
    if (static_cast<uint64_t>(st.st_size) > ProfileStore::kMaxFileBytes) {
        ::close(fd);
        return ReadResult::Ok;  // garbage of that size holds nothing worth keeping
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
        // The file may grow after fstat, so the limit is checked again on what was really read.
        if (text.size() > ProfileStore::kMaxFileBytes) {
            text.clear();
            break;
        }
    }
    ::close(fd);
    return ReadResult::Ok;
}

// Makes every missing folder of the file's path, each private to the user.
bool MakeParentFolders(const std::string& path)
{
    // Starting at 1 skips the root. "/a/b/c" makes "/a" and then "/a/b"; the last element is the
    // file and is not made.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// Holds an exclusive flock for the life of the object, waiting while another holder has it. The
// lock sits on a file of its own because saving replaces the profile, and a lock on the replaced
// file would no longer keep out those who open the new one.
class FileLock {
public:
    explicit FileLock(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            // A signal may interrupt the wait, which is then simply taken up again; any other
            // error leaves the lock not held.
            if (errno == EINTR) continue;
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileLock()
    {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool Held() const { return fd_ >= 0; }

private:
    int fd_;
};

bool HasControlCharacter(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

} // namespace

ProfileStore::ProfileStore(std::string path) : path_(std::move(path))
{
    std::string text;
    // A file that is missing or cannot be read leaves the data empty, and every read then gives
    // its fallback.
    if (ReadProfileFile(path_, text) == ReadResult::Ok) data_ = ParseProfileText(text);
}

int32_t ProfileStore::GetInt(std::string_view section, std::string_view name, int32_t fallback) const
{
    const ProfileValue* v = data_.Find(section, name);
    // get_if gives null when the value has another type, so a text stored under this name also
    // yields the fallback.
    const auto* n = v ? std::get_if<int32_t>(v) : nullptr;
    return n ? *n : fallback;
}

std::string ProfileStore::GetString(std::string_view section, std::string_view name, std::string_view fallback) const
{
    const ProfileValue* v = data_.Find(section, name);
    const auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(fallback);
}

std::optional<std::vector<uint8_t>> ProfileStore::GetBinary(std::string_view section, std::string_view name) const
{
    const ProfileValue* v = data_.Find(section, name);
    const auto* b = v ? std::get_if<std::vector<uint8_t>>(v) : nullptr;
    if (!b) return std::nullopt;
    return *b;
}

bool ProfileStore::HasValue(std::string_view section, std::string_view name) const
{
    return data_.Find(section, name) != nullptr;
}

bool ProfileStore::HasSection(std::string_view section) const { return data_.HasSection(section); }

bool ProfileStore::SetInt(std::string_view section, std::string_view name, int32_t value)
{
    return Record({Change::Kind::Set, std::string(section), std::string(name), value});
}

bool ProfileStore::SetString(std::string_view section, std::string_view name, std::string_view value)
{
    return Record({Change::Kind::Set, std::string(section), std::string(name), std::string(value)});
}

bool ProfileStore::SetBinary(std::string_view section, std::string_view name, std::vector<uint8_t> value)
{
    return Record({Change::Kind::Set, std::string(section), std::string(name), std::move(value)});
}

bool ProfileStore::DeleteValue(std::string_view section, std::string_view name)
{
    return Record({Change::Kind::DeleteValue, std::string(section), std::string(name), 0});
}

bool ProfileStore::DeleteSection(std::string_view section)
{
    // The normalised form is tested because a path of backslashes alone also names the unnamed
    // section.
    if (ProfileData::NormalizeSection(section).empty()) return false;  // never the whole profile
    return Record({Change::Kind::DeleteSection, std::string(section), {}, 0});
}

bool ProfileStore::Record(Change change)
{
    // FormatProfileText writes section names without escapes, so a line break would split the
    // header. Value names and texts are quoted there and need no such check.
    if (HasControlCharacter(change.section)) return false;
    const bool changed = Apply(data_, change);
    // Kept even when nothing changed here: another instance may have saved
    // what this one deletes.
    pending_.push_back(std::move(change));
    return changed;
}

bool ProfileStore::Apply(ProfileData& data, const Change& change)
{
    switch (change.kind) {
    // A Set counts as a change even when the same value was there before.
    case Change::Kind::Set: data.Set(change.section, change.name, change.value); return true;
    case Change::Kind::DeleteValue: return data.EraseValue(change.section, change.name);
    case Change::Kind::DeleteSection: return data.EraseSection(change.section);
    }
    return false;
}

bool ProfileStore::Save()
{
    // A store without a path has nowhere to save, so its queue is dropped instead of growing.
    if (path_.empty()) pending_.clear();
    if (pending_.empty()) return true;
    if (!MakeParentFolders(path_)) return false;
    // The lock must be taken before the read and kept until the write is done; otherwise a save by
    // another instance in between would be lost.
    const FileLock lock(path_ + ".lock");
    if (!lock.Held()) return false;

    std::string text;
    const ReadResult read = ReadProfileFile(path_, text);
    if (read == ReadResult::Failed) return false;  // never overwrite what could not be read
    ProfileData merged = ParseProfileText(text);
    // Order matters: a value set after its section was deleted must survive. If the file gained B
    // from another instance and this one set A, the result holds both.
    for (const Change& change : pending_) Apply(merged, change);

    // The replacement takes over the old file's mode, so give it 0600 first.
    bool created = false;
    if (read == ReadResult::Missing) {
        // O_EXCL makes this fail if something has appeared at the path since the read, so that it
        // is not overwritten.
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        ::close(fd);
        created = true;
    } else if (::chmod(path_.c_str(), 0600) != 0) {
        return false;
    }
    if (!WriteStringToFile(path_, FormatProfileText(merged), false)) {
        // Removes the empty file made above, so a failed first save leaves no profile behind.
        if (created) ::unlink(path_.c_str());
        return false;
    }
    // Values saved by other instances become visible here from now on.
    data_ = std::move(merged);
    pending_.clear();
    return true;
}

} // namespace kvx
