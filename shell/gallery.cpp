/*
 * Finds and builds the gallery of numbered example scenes. ProgramFolder reads the running
 * program's path through /proc/self/exe. GalleryCandidates turns that folder and the build's
 * folder into an ordered list of places to look, and FindGallery takes the first one that is a
 * directory. GalleryScene picks, within that folder, the first `.tumble` file in name order whose
 * name begins with the number and a dash. MakeGallery runs each numbered script in a fresh session
 * and saves it as a scene with the same stem, collecting failures instead of stopping.
 */
#include "shell/gallery.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "session/scene_file.h"
#include "session/session.h"

#ifndef TUMBLE_GALLERY_DIR
#error "TUMBLE_GALLERY_DIR must be defined by the build (where its gallery is)"
#endif

namespace fs = std::filesystem;

namespace {

// Whether a file's name is `number`-….`extension`.
bool NumberedName(const std::string& name, int32_t number, const std::string& extension) {
    // The name must be longer than prefix plus extension, so for 3 a bare "3-.tumble" (9 = 2 + 7
    // characters) is refused while "3-ramp.tumble" matches; "13-x.tumble" does not start with "1-"
    // or "3-".
    const std::string prefix = std::to_string(number) + "-";
    return name.size() > prefix.size() + extension.size() && name.starts_with(prefix) &&
           name.ends_with(extension);
}

// The files of `folder` whose names end in `extension`, in name order.
std::vector<fs::path> FilesEndingIn(const std::string& folder, const std::string& extension) {
    std::vector<fs::path> files;
    std::error_code error;
    // A missing or unreadable folder sets `error` and ends the loop, giving an empty or partial
    // list rather than throwing.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().filename().string().ends_with(extension)) {
            files.push_back(entry->path());
        }
    }
    // Sorting makes "first" mean first by name, so "2-a.tumble" wins over "2-b.tumble".
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::string ProgramFolder() {
    std::error_code error;
    // On failure this returns "", which GalleryCandidates then skips.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

std::vector<std::string> GalleryCandidates(const std::string& programFolder,
                                           const std::string& builtIn) {
    std::vector<std::string> candidates;
    if (!programFolder.empty()) {
        // For "/usr/games" this normalises to "/usr/share/tumble/gallery".
        candidates.push_back(
            (fs::path(programFolder) / ".." / "share" / "tumble" / "gallery").lexically_normal());
    }
    if (!builtIn.empty()) {
        candidates.push_back(builtIn);
    }
    return candidates;
}

std::string FindGallery(const std::vector<std::string>& candidates) {
    for (const std::string& folder : candidates) {
        std::error_code error;
        // A folder that cannot be checked counts as absent, and the search moves on.
        if (fs::is_directory(folder, error)) {
            return folder;
        }
    }
    return {};
}

std::string BuiltInGalleryFolder() {
    return TUMBLE_GALLERY_DIR;
}

bool GalleryScene(const std::string& folder, int32_t number, std::string& path,
                  std::string& error) {
    for (const fs::path& file : FilesEndingIn(folder, ".tumble")) {
        if (NumberedName(file.filename().string(), number, ".tumble")) {
            path = file.string();
            return true;
        }
    }
    // `path` is left untouched on failure.
    error = "no scene " + std::to_string(number) + " in the gallery";
    return false;
}

bool MakeGalleryScene(const std::string& script, const std::string& scene, std::string& error) {
    std::ifstream file;
    std::string reason;
    if (!OpenScriptFile(file, script, reason)) {
        error = "cannot read " + script + ": " + reason;
        return false;
    }
    Session session;
    StartSession(session);
    std::ostringstream out;
    std::ostringstream err;
    if (RunScript(session, file, out, err, nullptr) != 0) {
        std::string said = err.str();
        // Twelve characters is the length of the "tumble-sim: " prefix, and the trailing newlines
        // are trimmed so the message fits on one line.
        if (said.starts_with("tumble-sim: ")) {
            said.erase(0, 12);
        }
        while (!said.empty() && said.back() == '\n') said.pop_back();
        error = script + ": " + said;
        return false;
    }
    // The scene is only written after the script has run without error.
    return SaveSceneFile(session, scene, error);
}

int32_t MakeGallery(const std::string& scripts, const std::string& folder,
                    std::vector<std::string>& errors) {
    std::error_code made;
    // A failure here is not reported itself; it shows up later as each scene's save failing.
    fs::create_directories(folder, made);
    int32_t count = 0;
    for (const fs::path& script : FilesEndingIn(scripts, ".script")) {
        const std::string name = script.stem().string();
        // Only stems of at least three characters with a digit 1–9 and then a dash are used:
        // "4-ramp" passes, while "10-x" and "4-" are skipped.
        if (name.size() < 3 || name[0] < '1' || name[0] > '9' || name[1] != '-') {
            continue;
        }
        std::string error;
        if (MakeGalleryScene(script.string(), (fs::path(folder) / (name + ".tumble")).string(),
                             error)) {
            ++count;
        } else {
            errors.push_back(error);
        }
    }
    return count;
}
