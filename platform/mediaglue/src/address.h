#pragma once

#include <QString>

namespace mg {

// What an engine address names, split into the parts the sources open.
//   ufile:/x/a.mp4 or /x/a.mp4   File       file "/x/a.mp4"
//   udvd:/media/dvd//3[:2]       Dvd        root "/media/dvd", title 3, chapter 2 (0 = whole title)
//   ubd:/media/bd/800            BdPlaylist root "/media/bd", playlist 800
//   ubf:/media/bd/12             BdFile     root "/media/bd", clip 12, file .../STREAM/00012.m2ts
//   apple:/x/clip.mov            File       file "/x/clip.mov"
// Schemes are matched in any case. Anything malformed is Invalid.
class Address
{
public:
    enum Kind { Invalid,
                File,
                Dvd,
                BdPlaylist,
                BdFile };

    static Address parse(const QString& address);

    bool isValid() const { return kind != Invalid; }
    // The one local file the address names (a file or a disc's stream file);
    // empty for titles and playlists, which are read through their disc.
    QString localFile() const { return kind == File || kind == BdFile ? file : QString(); }

    Kind kind = Invalid;
    QString root;
    int title = 0;
    int chapter = 0;
    int playlist = -1;
    int clip = -1;
    QString file; // File and BdFile: the file the engine opens
};

} // namespace mg
