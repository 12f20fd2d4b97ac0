/*
 * Lists the titles of a DVD with their cells and chapter parts, using libdvdread. open has the
 * disc vetted before the library touches it, then loads the main information file; title sets are
 * opened when first asked for and kept until close. Titles are built in one of two ways: straight
 * from a program chain, or from the disc's title table, whose chapters may lead through several
 * chains. Both ways keep the first angle, drop repeated cells and end in the same length check.
 * The handles belong to the disc object, so chains taken from them are valid only until close.
 */
#include "dvd_info.h"

#include "avlog.h"
#include "discguard.h"

#include <QFile>

#include <dvdread/ifo_read.h>

#include <map>
#include <set>

extern "C" {
#include <libavutil/log.h>
}

namespace mg {

namespace {

int bcd(uint8_t b)
{
    // Each half of the byte is a decimal digit: 0x59 gives 5 * 10 + 9 = 59.
    return (b >> 4) * 10 + (b & 0x0f);
}

// Cells of an angle block after its first are the other angles of the same
// scene: only the first angle is played.
bool isOtherAngle(const cell_playback_t& cell)
{
    return cell.block_type == 1 && cell.block_mode != 1;
}

int vobIdOf(const pgc_t* pgc, int cell)
{
    // cell counts from 0 here. A chain without a position table gives 0.
    return pgc->cell_position ? pgc->cell_position[cell].vob_id_nr : 0;
}

QByteArray discPath(const QString& root)
{
    return QFile::encodeName(cleanDiscRoot(root));
}

constexpr double OneDay = 24 * 3600.0;

// Looping chains replay cells: a cell is played once, where it first comes.
using CellRange = std::pair<uint32_t, uint32_t>;

// A title's length is that of its distinct cells; one longer than a day is
// nonsense from a damaged disc.
bool lengthHolds(DvdTitle* title, int repeats)
{
    // Adds to the length already in the title, so it may run only once on a freshly reset one.
    for (const DvdCell& cell : title->cells)
        title->seconds += cell.seconds;
    if (repeats > 0)
        logLine(AV_LOG_WARNING, "DVD title %d repeats %d cells: listed with its distinct cells, %.0f s", title->id,
                repeats, title->seconds);
    if (title->seconds > OneDay) {
        logLine(AV_LOG_WARNING, "DVD title %d claims %.0f s, more than a day: left out", title->id, title->seconds);
        return false;
    }
    // A title left without cells is refused too.
    return !title->cells.empty();
}

} // namespace

double DvdDisc::bcdSeconds(const dvd_time_t& time)
{
    // BCD hours, minutes, seconds and frames; the two high bits of the frame
    // byte give the rate: 1 = 25 frames, 3 = 29.97.
    const double fps = ((time.frame_u >> 6) == 1) ? 25.0 : 29.97;
    return bcd(time.hour) * 3600.0 + bcd(time.minute) * 60.0 + bcd(time.second) + bcd(time.frame_u & 0x3f) / fps;
}

// Chain numbers count from 1, the array from 0. Null comes back for a missing set or a number out
// of range, so callers can pass on unchecked values from the disc.
pgc_t* titleChain(ifo_handle_t* set, int pgcNumber)
{
    if (!set || !set->vts_pgcit || pgcNumber < 1 || pgcNumber > set->vts_pgcit->nr_of_pgci_srp)
        return nullptr;
    return set->vts_pgcit->pgci_srp[pgcNumber - 1].pgc;
}

DvdDisc::~DvdDisc()
{
    close();
}

bool DvdDisc::open(const QString& root)
{
    installLogRouting();
    // Lets one object be used for several discs in turn; a failed open also leaves it closed, not
    // on the disc before.
    close();
    const QByteArray path = discPath(root);
    if (path.isEmpty())
        return false;
    const DiscGuard::Result vetted = DiscGuard::vet(root, DiscKind::Dvd);
    if (!vetted.ok) {
        logLine(AV_LOG_ERROR, "%s: DVD not opened: %s", path.constData(), qUtf8Printable(vetted.why));
        return false;
    }
    m_dvd = DVDOpen2(nullptr, dvdLogger(), path.constData());
    if (!m_dvd)
        return false;
    m_vmg = ifoOpen(m_dvd, 0);
    // The other methods read these two tables without testing them again, relying on this check
    // whenever m_vmg is set.
    if (!m_vmg || !m_vmg->vmgi_mat || !m_vmg->tt_srpt) {
        close();
        return false;
    }
    // One slot more than there are sets, so that set numbers, which count from 1, index directly.
    // Null means not opened yet.
    m_sets.assign(m_vmg->vmgi_mat->vmg_nr_of_title_sets + 1, nullptr);
    return true;
}

// The information handles are closed before the disc they were opened from. Pointers are reset on
// the way, so a second call finds nothing to do.
void DvdDisc::close()
{
    for (ifo_handle_t* set : m_sets)
        if (set)
            ifoClose(set);
    m_sets.clear();
    if (m_vmg)
        ifoClose(m_vmg);
    m_vmg = nullptr;
    if (m_dvd)
        DVDClose(m_dvd);
    m_dvd = nullptr;
}

int DvdDisc::titleSetCount() const
{
    return m_vmg ? m_vmg->vmgi_mat->vmg_nr_of_title_sets : 0;
}

ifo_handle_t* DvdDisc::titleSet(int number)
{
    if (!m_vmg || number < 1 || number >= int(m_sets.size()))
        return nullptr;
    // Opened on first use. A set that fails, or lacks a table the title builders read, stays null
    // and is tried again at the next call.
    if (!m_sets[number]) {
        ifo_handle_t* set = ifoOpen(m_dvd, number);
        if (set && (!set->vtsi_mat || !set->vts_pgcit || !set->vts_ptt_srpt)) {
            ifoClose(set);
            set = nullptr;
        }
        m_sets[number] = set;
    }
    return m_sets[number];
}

bool DvdDisc::firstSectorReadable(int set, uint32_t sector)
{
    // The sector counts from the start of the set's title video, which is how cells give their
    // positions.
    dvd_file_t* file = DVDOpenFile(m_dvd, set, DVD_READ_TITLE_VOBS);
    if (!file)
        return false;
    unsigned char block[2048];
    const bool readable = DVDReadBlocks(file, int(sector), 1, block) == 1;
    DVDCloseFile(file);
    return readable;
}

// Builds a title from one chain without asking the title table, so chains that no title names can
// be listed too.
bool DvdDisc::titleFromChain(int setNumber, int pgcNumber, DvdTitle* title)
{
    pgc_t* pgc = titleChain(titleSet(setNumber), pgcNumber);
    if (!pgc || pgc->nr_of_cells == 0 || !pgc->cell_playback)
        return false;
    *title = DvdTitle();
    // Set 2, chain 5 becomes 2005, which findTitle takes apart again.
    title->id = setNumber * 1000 + pgcNumber;
    title->titleSet = setNumber;
    title->pgcNumber = pgcNumber;
    // Chain cells count from 1, so slot 0 stays unused; -1 marks a cell that is not in the title.
    std::vector<int> cellOfChain(pgc->nr_of_cells + 1, -1); // chain cell number -> title cell
    std::set<CellRange> played;
    int repeats = 0;
    for (int c = 0; c < pgc->nr_of_cells; ++c) {
        const cell_playback_t& cell = pgc->cell_playback[c];
        if (isOtherAngle(cell))
            continue;
        if (!played.insert({ cell.first_sector, cell.last_sector }).second) {
            ++repeats;
            continue;
        }
        // For a chain of cells A, B, A, C the title gets A, B, C, and slots 1 to 4 hold 0, 1, -1,
        // 2.
        cellOfChain[c + 1] = int(title->cells.size());
        title->cells.push_back({ cell.first_sector, cell.last_sector, bcdSeconds(cell.playback_time), vobIdOf(pgc, c) });
    }
    for (int p = 0; p < pgc->nr_of_programs && pgc->program_map; ++p) {
        const int entry = pgc->program_map[p];
        // A program runs up to the entry cell of the next one; the last runs through the chain's
        // final cell.
        const int next = p + 1 < pgc->nr_of_programs ? pgc->program_map[p + 1] : pgc->nr_of_cells + 1;
        DvdPart part;
        part.firstCell = -1;
        for (int c = entry; c < next && c <= pgc->nr_of_cells; ++c) {
            if (c < 1 || cellOfChain[c] < 0)
                continue;
            if (part.firstCell < 0)
                part.firstCell = cellOfChain[c];
            ++part.cellCount;
            part.seconds += title->cells[cellOfChain[c]].seconds;
        }
        // All cells of this program were skipped. The part is kept with no cells, so that later
        // parts keep their numbers.
        if (part.firstCell < 0)
            part.firstCell = 0;
        title->parts.push_back(part);
    }
    return lengthHolds(title, repeats);
}

// Builds a title from its entry in the disc's title table. That entry names a set and a number
// within it, which leads to the list of chapters, each a pair of chain and program. With deep set,
// cells whose first sector cannot be read are left out.
bool DvdDisc::titleFromTable(int globalTitle, bool deep, DvdTitle* title)
{
    if (!m_vmg || globalTitle < 1 || globalTitle > m_vmg->tt_srpt->nr_of_srpts)
        return false;
    const title_info_t& info = m_vmg->tt_srpt->title[globalTitle - 1];
    ifo_handle_t* set = titleSet(info.title_set_nr);
    if (!set || info.vts_ttn < 1 || info.vts_ttn > set->vts_ptt_srpt->nr_of_srpts)
        return false;
    const ttu_t& ptts = set->vts_ptt_srpt->title[info.vts_ttn - 1];
    if (ptts.nr_of_ptts == 0 || !ptts.ptt)
        return false;

    *title = DvdTitle();
    title->id = globalTitle;
    title->titleSet = info.title_set_nr;
    title->pgcNumber = ptts.ptt[0].pgcn;

    // Each chain the chapters name is played whole, once, in chapter order.
    std::map<int, std::vector<int>> cellOfChain; // chain -> (chain cell number -> title cell)
    std::map<int, int> chainEnd; // chain -> title cell after its last
    std::set<CellRange> played;
    int repeats = 0;
    for (int j = 0; j < ptts.nr_of_ptts; ++j) {
        const int pgcn = ptts.ptt[j].pgcn;
        if (cellOfChain.count(pgcn))
            continue;
        pgc_t* pgc = titleChain(set, pgcn);
        std::vector<int>& map = cellOfChain[pgcn];
        // A chain that does not exist gets only the unused slot 0, so its chapters later find no
        // cells and come out empty.
        map.assign(pgc ? pgc->nr_of_cells + 1 : 1, -1);
        for (int c = 0; pgc && pgc->cell_playback && c < pgc->nr_of_cells; ++c) {
            const cell_playback_t& cell = pgc->cell_playback[c];
            if (isOtherAngle(cell))
                continue;
            if (!played.insert({ cell.first_sector, cell.last_sector }).second) {
                ++repeats;
                continue;
            }
            // Copy protections put cells on discs that cannot be read.
            if (deep && !firstSectorReadable(info.title_set_nr, cell.first_sector))
                continue;
            map[c + 1] = int(title->cells.size());
            title->cells.push_back({ cell.first_sector, cell.last_sector, bcdSeconds(cell.playback_time), vobIdOf(pgc, c) });
        }
        // Chains are added one after another, so the cells of this one end here, before those of
        // the next chain.
        chainEnd[pgcn] = int(title->cells.size());
    }
    // Second pass: chapters become parts now that the place of each kept cell is known.
    for (int j = 0; j < ptts.nr_of_ptts; ++j) {
        const int pgcn = ptts.ptt[j].pgcn;
        pgc_t* pgc = titleChain(set, pgcn);
        const std::vector<int>& map = cellOfChain[pgcn];
        auto firstTitleCell = [&](int program) {
            // The first played cell at or after the program's entry cell.
            if (!pgc || !pgc->program_map || program < 1 || program > pgc->nr_of_programs)
                return chainEnd[pgcn];
            for (int c = pgc->program_map[program - 1]; c < int(map.size()); ++c)
                if (c >= 1 && map[c] >= 0)
                    return map[c];
            return chainEnd[pgcn];
        };
        const int first = firstTitleCell(ptts.ptt[j].pgn);
        // A chapter ends where the next one starts if both are in the same chain, else at the
        // chain's end. With programs entering at cells 1 and 4 of six kept cells, the first
        // chapter gets title cells 0 to 2, the second 3 to 5. The max keeps a following chapter
        // that jumps back from giving a negative length.
        int end = chainEnd[pgcn];
        if (j + 1 < ptts.nr_of_ptts && ptts.ptt[j + 1].pgcn == pgcn)
            end = std::max(first, firstTitleCell(ptts.ptt[j + 1].pgn));
        DvdPart part;
        part.firstCell = first;
        part.cellCount = std::max(0, end - first);
        for (int c = first; c < end; ++c)
            part.seconds += title->cells[c].seconds;
        title->parts.push_back(part);
    }
    return lengthHolds(title, repeats);
}

// In parser mode lists the set's chains, otherwise the table's titles that lie in this set. A
// cancel stops between titles and returns those found so far.
std::vector<DvdTitle> DvdDisc::titlesOfSet(int number, int mode, const std::atomic<bool>* cancel)
{
    std::vector<DvdTitle> titles;
    ifo_handle_t* set = titleSet(number);
    if (!set)
        return titles;
    auto cancelled = [cancel] { return cancel && cancel->load(); };
    if (mode == DvdParser) {
        for (int pgcn = 1; pgcn <= set->vts_pgcit->nr_of_pgci_srp && !cancelled(); ++pgcn) {
            DvdTitle title;
            if (titleFromChain(number, pgcn, &title))
                titles.push_back(std::move(title));
        }
        return titles;
    }
    const bool deep = mode == DvdDeepNavigator;
    for (int t = 1; t <= m_vmg->tt_srpt->nr_of_srpts && !cancelled(); ++t) {
        if (m_vmg->tt_srpt->title[t - 1].title_set_nr != number)
            continue;
        DvdTitle title;
        if (!titleFromTable(t, deep, &title))
            continue;
        if (deep) {
            // Decoy titles replay the cells of another one.
            bool seen = false;
            for (const DvdTitle& other : titles) {
                // Two titles are the same only if all cells match in sectors and order; the one
                // with the lower number is kept.
                if (other.cells.size() != title.cells.size())
                    continue;
                bool same = true;
                for (size_t c = 0; c < title.cells.size() && same; ++c)
                    same = other.cells[c].firstSector == title.cells[c].firstSector
                           && other.cells[c].lastSector == title.cells[c].lastSector;
                seen = seen || same;
            }
            if (seen)
                continue;
        }
        titles.push_back(std::move(title));
    }
    return titles;
}

bool DvdDisc::findTitle(int id, DvdTitle* title)
{
    // Chain ids start at 1001, so smaller ids are title table numbers: 2005 is chain 5 of set 2,
    // while 7 is the table's seventh title, looked up with the sector test on.
    if (id >= 1000)
        return titleFromChain(id / 1000, id % 1000, title);
    return titleFromTable(id, true, title);
}

} // namespace mg
