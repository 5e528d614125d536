#pragma once

// The gallery: example scenes, `N-name.tumble` for N from 1 to 9, which the
// number keys open. The package installs them in share/tumble/gallery beside
// the folder of the programs (/usr/share/tumble/gallery for /usr/games); a
// build keeps its own (TUMBLE_GALLERY_DIR), which a program run from the
// build tree finds instead. The page makes its own from the scripts the
// build gives it, as the build's gallery target does.

#include <cstdint>
#include <string>
#include <vector>

// The folder of the running program ("" when it cannot be told).
std::string ProgramFolder();

// The folders the gallery is looked for in, in order: share/tumble/gallery
// beside `programFolder`'s parent (none for an empty folder), then `builtIn`
// (none when empty).
std::vector<std::string> GalleryCandidates(const std::string& programFolder,
                                           const std::string& builtIn);

// The first of the candidates that is a folder; "" for none.
std::string FindGallery(const std::vector<std::string>& candidates);

// The folder this build keeps its gallery in (the page's: where the package
// installs it, in the page's own file system).
std::string BuiltInGalleryFolder();

// The scene `number` (1 … 9) of the gallery in `folder`: the first file by
// name that is `number`-*.tumble. False, saying why, when there is none.
bool GalleryScene(const std::string& folder, int32_t number, std::string& path, std::string& error);

// Makes a gallery scene as the build does: the script at `script` run from
// a fresh session, then the session saved as the scene `scene`. False,
// saying why, when the script fails or the scene cannot be written.
bool MakeGalleryScene(const std::string& script, const std::string& scene, std::string& error);

// Makes the scene of every `N-name.script` in `scripts` in `folder` (made
// if missing) as `N-name.tumble`. Returns the scenes made; each failure is
// added to `errors`.
int32_t MakeGallery(const std::string& scripts, const std::string& folder,
                    std::vector<std::string>& errors);
