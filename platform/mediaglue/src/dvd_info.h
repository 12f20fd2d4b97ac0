#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <vector>

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_types.h>

namespace mg {

// One cell of a title as it is played: its sectors in the title set's VOB
// file and its length from the IFO.
struct DvdCell
{
    uint32_t firstSector = 0;
    uint32_t lastSector = 0;
    double seconds = 0;
    int vobId = 0; // cells of one VOB share one clock
};

struct DvdPart
{
    int firstCell = 0; // index into DvdTitle::cells
    int cellCount = 0;
    double seconds = 0;
};

// A title as the engine reads it. Titles of the disc's title table keep their
// global number (1-99); every program chain of a title set read as a title of
// its own is numbered title set * 1000 + chain number, so the two never meet.
struct DvdTitle
{
    int id = 0;
    int titleSet = 0;
    int pgcNumber = 0; // the chain whose streams the title has
    std::vector<DvdCell> cells;
    std::vector<DvdPart> parts;
    double seconds = 0;
};

// How titles are found: 1 the title table, 2 every program chain, 3 the title
// table with duplicates and unreadable cells left out.
enum DvdParseMode { DvdNavigator = 1,
                    DvdParser = 2,
                    DvdDeepNavigator = 3 };

// One opened disc: a folder holding VIDEO_TS, the VIDEO_TS folder, an ISO
// image or a device. Not shared between threads.
class DvdDisc
{
public:
    DvdDisc() = default;
    ~DvdDisc();
    DvdDisc(const DvdDisc&) = delete;
    DvdDisc& operator=(const DvdDisc&) = delete;

    bool open(const QString& root);
    void close();
    bool isOpen() const { return m_vmg != nullptr; }
    int titleSetCount() const;

    // The title set's IFO, opened once and kept; null when it does not open.
    ifo_handle_t* titleSet(int number);
    // The titles of one title set in the mode's order.
    std::vector<DvdTitle> titlesOfSet(int number, int mode, const std::atomic<bool>* cancel);
    // The title an address names, whatever mode listed it; false when there is none.
    bool findTitle(int id, DvdTitle* title);

    dvd_reader_t* reader() const { return m_dvd; }

    static double bcdSeconds(const dvd_time_t& time);

private:
    bool titleFromTable(int globalTitle, bool deep, DvdTitle* title);
    bool titleFromChain(int set, int pgcNumber, DvdTitle* title);
    bool firstSectorReadable(int set, uint32_t sector);

    dvd_reader_t* m_dvd = nullptr;
    ifo_handle_t* m_vmg = nullptr;
    std::vector<ifo_handle_t*> m_sets; // index = title set number
};

// The chain of a title: its streams and their controls.
pgc_t* titleChain(ifo_handle_t* set, int pgcNumber);

} // namespace mg
