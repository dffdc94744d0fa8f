// Turning XM module bytes into a Song. All reading goes through the registered
// file routines into one buffer, then through the bounds-checked ModuleReader:
// a malformed or cut-short module never makes the loader read outside the file,
// and fails cleanly (nothing leaked) where the format cannot be played.
#pragma once

#include "music/file_callbacks.h"
#include "music/song.h"

// Opens `name` through the registered open routine, parses it and closes it.
// Returns the new Song, or none when the open or the parse failed.
Song* loadSong(const char* name);
// Fills `song` (zeroed) from the file. False on an empty file, a wrong signature, a header cut
// short before the end of its order table, 0 or more than 32 channels, a song
// length above 256, a default tempo of 0 or below, more than 16 samples in an
// instrument, or exhausted memory; what was built is left for freeSong.
bool parseModule(Song* song, FileHandle* file);
// Why the last loadSong or parseModule failed, in a few words; none after a success.
const char* lastLoadError();

// Releases the song's samples, instruments, patterns and the song itself, and
// nothing else: it stops no playback and frees no buffer. A song handed to
// playSongFrom or startSongState stays the block filler's currentSong until stopSong,
// so the caller stops first. False when given no song.
bool freeSong(Song* song);
