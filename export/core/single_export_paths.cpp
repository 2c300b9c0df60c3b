/*
 * Keeps the target path, the target file name and the text of the path box in step while the user
 * switches between FLA and Flex output, picks a folder or types a path. For FLA the target path
 * ends in the document's name, optionally inside a folder named after the movie; for Flex it names
 * a folder. Changes of mode first strip the movie's own folder, so that it is not nested again
 * when the path is rebuilt. Free functions at the end look for files already at the target and
 * choose the question to ask about them.
 */
#include "export/core/single_export_paths.h"

#include "util/string_util.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace kvx {

namespace {

bool IsRoot(const std::string& path) { return path == "/"; }

std::string LastComponent(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path up to and including its last separator.
std::string WithoutLastComponent(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string WithSeparator(std::string path)
{
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// A dot in first place is no extension, so ".swf" stays whole and the result is empty only for an
// empty name.
std::string WithoutExtension(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string Trim(std::string_view text) { return std::string(Trimmed(text, " \t")); }

std::string WithoutTilde(const std::string& name) { return name.starts_with('~') ? name.substr(1) : name; }

// "~" + the name with ".fla" for its extension.
std::string FlaFileName(const std::string& name)
{
    // "clip.swf" gives "~clip.fla", and that name comes back unchanged, so the function can be
    // applied repeatedly without piling up tildes.
    const std::string fla = WithoutExtension(name) + ".fla";
    return fla.starts_with('~') ? fla : "~" + fla;
}

// The Flash project file beside a document.
std::string FlpPath(const std::string& target)
{
    return target.ends_with(".fla") ? target.substr(0, target.size() - 4) + ".flp" : target + ".flp";
}

bool PathExists(const std::string& path)
{
    // A dangling symbolic link counts as existing here, and a path that cannot be examined does
    // not throw.
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

} // namespace

// The start folder is the first history entry, or the documents folder without one. With "/d" and
// "clip.swf" a Flex application starts at "/d/clip", and another movie at "/d/~clip.fla", or
// "/d/clip/~clip.fla" with the subfolder option.
SingleExportPaths::SingleExportPaths(const SingleExportStart& start)
    : sourcePath_(start.sourcePath), sourceFileName_(LastComponent(start.sourcePath)), useSubDir_(start.useSubDir)
{
    // Movies below version 6 are raised to 6, the lowest version offered. One past the last
    // version offered is stored as 0, which RecommendedIndex reports as no recommendation.
    const int recommended = std::max(start.swfVersion, 6);
    recommendedVersion_ = recommended < 6 + kVersionCount ? recommended : 0;
    targetFileName_ = sourceFileName_;
    targetPath_ = start.historyFirst.empty() ? start.documentsFolder : start.historyFirst;
    if (start.flexApplication) {
        targetPath_ = Trim(WithoutExtension(WithSeparator(targetPath_) + targetFileName_));
        flexAvailable_ = flexMode_ = true;
    } else {
        targetFileName_ = FlaFileName(targetFileName_);
        BuildTargetPath();
    }
    boxText_ = targetPath_;
}

std::optional<int> SingleExportPaths::RecommendedIndex() const
{
    if (!recommendedVersion_) return std::nullopt;
    return recommendedVersion_ - 6;
}

// Gives the same name for the movie and its document: both "clip.swf" and "~clip.fla" give "clip".
std::string SingleExportPaths::BaseName() const { return Trim(WithoutTilde(WithoutExtension(targetFileName_))); }

// Expects targetPath_ to hold only a folder and appends to it. Calling it on a finished target
// would append the name a second time, so callers set or strip the folder first.
void SingleExportPaths::BuildTargetPath()
{
    targetPath_ = WithSeparator(targetPath_);
    if (flexMode_) {
        targetPath_ += BaseName();
        return;
    }
    if (useSubDir_) {
        // A folder that is already the movie's own is removed before it is added: "/d/clip" gives
        // "/d/clip/~clip.fla" and not "/d/clip/clip/~clip.fla".
        StripMovieFolder();
        targetPath_ += BaseName() + "/";
    }
    targetPath_ += targetFileName_;
}

void SingleExportPaths::StripMovieFolder()
{
    if (IsRoot(targetPath_)) return;
    std::string folder = targetPath_;
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos) return;
    // The whole name must match: a folder "a" is no movie folder of "abc.swf".
    if (folder.substr(slash + 1) == BaseName()) targetPath_ = folder.substr(0, slash + 1);
}

// Unlike StripMovieFolder, this compares with the source movie's name, so a renamed document does
// not matter, and a match leaves no trailing slash except at the root: "/d/clip/" becomes "/d" and
// "/clip" becomes "/". Without a match the path keeps its form, slash included.
void SingleExportPaths::StripMovieFolderFromPath(std::string& path) const
{
    if (path.size() <= 1) return;
    std::string trimmed = path;
    if (trimmed.back() == '/') trimmed.pop_back();
    const size_t slash = trimmed.rfind('/');
    if (slash == std::string::npos) return;
    const std::string base = Trim(WithoutExtension(WithoutTilde(sourceFileName_)));
    if (trimmed.substr(slash + 1) == base) path = slash == 0 ? "/" : trimmed.substr(0, slash);
}

void SingleExportPaths::ToFla()
{
    if (!flexMode_) return;
    flexMode_ = false;
    // For a Flex application the path may still end in the project's base name, as the constructor
    // leaves it: "/d/clip" must go back to "/d/" before the document path is built.
    if (flexAvailable_) StripMovieFolder();
    targetFileName_ = FlaFileName(targetFileName_);
    BuildTargetPath();
    boxText_ = targetPath_;
}

void SingleExportPaths::ToFlex()
{
    if (flexMode_) return;
    flexMode_ = true;
    if (!IsRoot(targetPath_)) {
        // The document's name goes first, then the movie's folder: "/d/clip/~clip.fla" becomes
        // "/d/clip/", then "/d" and finally "/d/". The box adds the base name and shows "/d/clip".
        std::string folder = WithoutLastComponent(targetPath_);
        StripMovieFolderFromPath(folder);
        targetPath_ = WithSeparator(folder);
    }
    boxText_ = targetPath_ + BaseName();
}

void SingleExportPaths::PickFolder(const std::string& folder)
{
    // Only the folder is replaced; the file name and the mode stay, and BuildTargetPath applies
    // both to the new folder.
    targetPath_ = folder;
    BuildTargetPath();
    boxText_ = targetPath_;
}

void SingleExportPaths::LeavePathBox(const std::string& text)
{
    if (flexMode_) {
        // An empty box falls back to the root, as the movie's drive.
        boxText_ = text.empty() ? "/" : text;
        TakeBoxText();
        return;
    }
    // Only an absolute path can name the target; anything else (an empty box
    // too) gives the previous target back.
    if (!text.starts_with('/')) {
        boxText_ = targetPath_;
        return;
    }
    // Only a text ending in ".fla" renames the document: "/x/new.fla" gives the target
    // "/x/~new.fla". With "/x/y" the last part is dropped and the current name kept, giving
    // "/x/~clip.fla".
    if (text.ends_with(".fla")) targetFileName_ = LastComponent(text);
    targetFileName_ = FlaFileName(targetFileName_);
    targetPath_ = WithSeparator(WithoutLastComponent(text)) + targetFileName_;
    // The size test keeps the subtraction from wrapping around for a text as short as "/".
    std::string tail = text.size() >= 3 ? text.substr(text.size() - 3) : text;
    for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
    boxText_ = tail == "fla" ? text : targetPath_;
}

std::string SingleExportPaths::FlexProjectFolder() const
{
    // The name comes from the source movie, not from the target file name, which may already carry
    // a tilde: "/d" and "clip.swf" give "/d/~clip".
    return WithSeparator(targetPath_) + "~" + WithoutExtension(sourceFileName_);
}

std::string SingleExportPaths::RememberedFolder() const
{
    // Reduces the target to the folder above the movie's own, so that a later start from it does
    // not nest: "/d/clip/~clip.fla" gives "/d/". If nothing is left, the added separator makes it
    // the root.
    std::string folder = WithoutLastComponent(targetPath_);
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    StripMovieFolderFromPath(folder);
    while (!folder.empty() && (folder.back() == ' ' || folder.back() == '\t')) folder.pop_back();
    return WithSeparator(folder);
}

// Each file found sets its own bit, whatever FLA version is being written; choosing the companion
// that matters is left to FlaReplaceQuestion.
unsigned ProbeExistingFiles(const std::string& target)
{
    unsigned bits = 0;
    if (PathExists(target)) bits |= kExistingFla;
    if (PathExists(WithoutLastComponent(target) + ".flashProjectProperties")) bits |= kExistingProjectProperties;
    if (PathExists(FlpPath(target))) bits |= kExistingFlp;
    return bits;
}

std::optional<ReplaceQuestion> FlaReplaceQuestion(const std::string& target, int versionIndex)
{
    const unsigned bits = ProbeExistingFiles(target);
    // Index 3 stands for version 9, as indices start at version 6. Up to there the companion is
    // the .flp file named after the document; from index 4 on it is the .flashProjectProperties
    // file in the same folder.
    const bool flpCompanion = versionIndex <= 3;
    const unsigned companionBit = flpCompanion ? kExistingFlp : kExistingProjectProperties;
    const bool fla = bits & kExistingFla;
    // A companion of the other kind may be present as well, but it is masked out here and raises
    // no question.
    const bool companion = bits & companionBit;
    const std::string companionPath =
        flpCompanion ? FlpPath(target) : WithoutLastComponent(target) + ".flashProjectProperties";
    // Both named, as the files are.
    if (fla && companion) return ReplaceQuestion{46, target + "\n" + companionPath};
    if (!fla && !companion) return std::nullopt;
    // Exactly one of the two exists at this point, and the question names that one, even if it is
    // only the companion.
    return ReplaceQuestion{159, fla ? target : companionPath};
}

} // namespace kvx
