#pragma once

// Scene files: a session's state written down as text (`.tumble`), and read
// back exactly. Loading a scene saved at pass P and stepping on gives, pass
// for pass, what the saved session would have; saving a loaded scene again
// gives the same file, byte for byte.
//
// The file is the state's one walk (session/state_fields.h) written out, in
// the walk's order:
//
//   tumble scene 1                 the format and its version
//   title A pendulum               optional: the scene's words, shown on opening
//   note Pull it aside ...
//   shadows recast                 optional: the shadows are cast again on opening
//   passes 200                     a field: its name and its value
//   list particles 4 3             a registry: its name, size and cursor's place
//   # place position.x ...         a comment: the names of the columns below
//   0 300 220 ...                  a record: its place, then its fields
//   spare joints 5 2               the places removed records left free
//   vector casters 1               a plain list: its size, then its items
//
// Numbers are written in the shortest form that reads back to the same bits
// (a float as a float, a double as a double). What the study view saw of
// the last step is not written: it is no part of what comes next, and the
// view fills it again at the next step.
//
// Reading is bounded: a line longer than kMaxSceneLine, a number beyond its
// field's range, a registry larger than kMaxSceneRecords, a reference to a
// record that is not there, or any line out of its place is refused with the
// file's name, the line's number and the problem, and the session it was to
// be read into is left as it was.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "session/session.h"

constexpr int32_t kSceneVersion = 1;
constexpr int64_t kMaxSceneRecords = 1000000;
constexpr std::size_t kMaxSceneLine = kMaxScriptLine;

// The scene's text, as `save` writes it.
std::string SceneText(const Session& session);

// Reads a scene into `state` and `words`; `name` is the file's name as
// errors show it. `shadowsRecast` says whether its shadows were left out and
// cast again (they are right after a pass: Session::shadowsFresh). False,
// with "NAME:LINE: problem" (or "NAME: problem") in `error`, for anything
// but a whole scene of this version.
bool ReadScene(std::istream& in, const std::string& name, SessionState& state, SceneWords& words,
               bool& shadowsRecast, std::string& error);

// Opens the scene read from `in` (`name` as errors show it) in the session:
// its state becomes the scene's, with the scene's words, its history begins
// anew at the scene's pass, and the player's tool stays as it is. False,
// saying why and leaving the session as it was, when it is no scene.
bool LoadScene(Session& session, std::istream& in, const std::string& name, std::string& error);

// Writes the session's scene to the file at `path`; false, saying why, when
// it cannot.
bool SaveSceneFile(const Session& session, const std::string& path, std::string& error);

// LoadScene from the file at `path`; false also when it cannot be read.
bool LoadSceneFile(Session& session, const std::string& path, std::string& error);
