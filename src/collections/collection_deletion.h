#pragma once

#include "core/program_folder.h"
#include "core/table.h"

#include <string>

namespace tolvan {

// Deletes collection `number`: "collecties.ini" and "images.ini" are rewritten from the
// in-memory tables without the collection's rows (each all-or-nothing, through
// "BUcollecties.ini" and "BUimages.ini"), then the stored picture file of each of its
// pictures is deleted ("images/<id>.jpg", ".png", ".bmp", where it exists; a linked
// folder's own files are never touched), and both tables are loaded again from the
// files (an empty file gives the empty table). Throws IoError when a table file does
// not exist (before anything changes) or cannot be written; the in-memory tables and
// the picture files are then unchanged.
void deleteCollection(const ProgramFolder &folder, Table &collections, Table &images, const std::string &number);

// Deletes the stored files "images/<id>.jpg", ".png" and ".bmp" where they exist. An
// id that could name a file outside "images" (a path separator, "..", a control
// character) deletes nothing.
void deleteStoredPictureFiles(const ProgramFolder &folder, const std::string &imageId);

} // namespace tolvan
