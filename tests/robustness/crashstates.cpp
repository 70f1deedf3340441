// The trace of an operation's file-system calls and the states a power cut
// may leave, as described in crashstates.h.
#include "tests/robustness/crashstates.h"

#include <algorithm>
#include <random>
#include <set>

namespace crashstates
{

namespace
{

// The folder as the traced calls left it, and the steps noted so far.
struct Tracer {
    // Two names may map to one inode after a link, and an inode that lost its last name has no
    // entry here.
    std::map<std::string, int> names; // name -> inode
    // Begin hands out inodes from 0 in the order of the file map and States numbers the starting
    // files the same way, so an inode in a step is also an index into the data States keeps.
    int nextInode = 0;
    std::vector<Step> steps;
    std::function<bool(const Step &, const std::string &)> drop;
};

// One trace runs at a time: Begin and End both reset this, and the calls between them add to it.
Tracer tracer;

std::string NameOf(int inode)
{
    for (const auto &[name, i] : tracer.names)
        if (i == inode)
            return name;
    return "";
}

// A flush step carries only an inode, so its present name is looked up for the filter. The callers
// have already changed the folder by now, so a dropped step is missing from the trace while later
// calls still see its effect.
void Note(Step step)
{
    const std::string nameNow = step.kind == Step::Kind::FileSync ? NameOf(step.inode) : step.name;
    if (tracer.drop && tracer.drop(step, nameNow))
        return;
    tracer.steps.push_back(std::move(step));
}

int InodeNamed(const std::string &name)
{
    auto it = tracer.names.find(name);
    return it == tracer.names.end() ? -1 : it->second;
}

bool IsNameStep(const Step &s)
{
    using K = Step::Kind;
    return s.kind == K::Create || s.kind == K::Rename || s.kind == K::Link || s.kind == K::Unlink;
}

// A name change applied to a folder (name -> inode).
void ApplyName(std::map<std::string, int> &names, const Step &s)
{
    using K = Step::Kind;
    switch (s.kind) {
    case K::Create:
    case K::Link:
        // An inode of -1 marks a file the trace does not follow; such a step leaves the folder as
        // it is.
        if (s.inode >= 0)
            names[s.name] = s.inode;
        break;
    case K::Rename:
        if (s.inode >= 0) {
            // In the weak model an earlier step may have been left out, so the old name can be
            // missing or belong to another file; it is erased only if it still holds this inode.
            // With a create of T skipped and the rename of T to D applied, D still gets the new
            // inode.
            auto it = names.find(s.name);
            if (it != names.end() && it->second == s.inode)
                names.erase(it);
            names[s.to] = s.inode;
        }
        break;
    case K::Unlink: {
        // If the step that put this inode under the name did not persist, the name still holds the
        // older file, and that one stays.
        auto it = names.find(s.name);
        if (it != names.end() && it->second == s.inode)
            names.erase(it);
        break;
    }
    default:
        break;
    }
}

void ApplyData(std::string &data, const Step &s)
{
    if (s.kind == Step::Kind::Write) {
        // A write past the end fills the gap with zeros: 3 bytes at 10 in a file of 4 make it 13
        // long, with bytes 4 to 9 zero.
        if (data.size() < s.at + s.bytes.size())
            data.resize(s.at + s.bytes.size(), '\0');
        data.replace(s.at, s.bytes.size(), s.bytes);
    } else if (s.kind == Step::Kind::Truncate) {
        data.resize(s.at, '\0');
    }
}

// What a file may hold after a power cut: `flushed` is its content at its
// last flush, `now` its content at the cut.
std::vector<std::string> DataOptions(const std::string &flushed, const std::string &now, Model model)
{
    // As a set, this gives a single option when nothing changed since the last flush.
    std::set<std::string> options{flushed, now};
    // Partial states are made only for a pure append; data rewritten in place or shortened is
    // either the old or the new content.
    const bool grown = now.size() > flushed.size() && now.compare(0, flushed.size(), flushed) == 0;
    if (grown) {
        // ext4 writes whole pages; a disk, sectors.
        const std::size_t unit = model == Model::Ext4Ordered ? 4096 : 512;
        // Starts at the first unit boundary beyond the flushed length. Flushed 600 and now 1500
        // with sectors of 512 give one cut, at 1024; with pages of 4096 there is none.
        for (std::size_t cut = (flushed.size() / unit + 1) * unit; cut < now.size(); cut += unit)
            options.insert(now.substr(0, cut));
        if (model == Model::Weak) {
            options.insert(now.substr(0, flushed.size() + (now.size() - flushed.size()) / 2));
            // The new length persisted, its bytes not (ext2, ext4 data=writeback).
            options.insert(flushed + std::string(now.size() - flushed.size(), '\0'));
        }
    }
    return {options.begin(), options.end()};
}

} // namespace

std::string Step::Describe() const
{
    switch (kind) {
    case Kind::Create:
        return "create " + name;
    case Kind::Write:
        return "write " + std::to_string(bytes.size()) + " bytes at " + std::to_string(at) + " of inode " +
               std::to_string(inode);
    case Kind::Truncate:
        return "truncate inode " + std::to_string(inode) + " to " + std::to_string(at);
    case Kind::FileSync:
        return "fsync inode " + std::to_string(inode);
    case Kind::DirSync:
        return "fsync the folder";
    case Kind::Rename:
        return "rename " + name + " to " + to;
    case Kind::Link:
        return "link " + name + " to inode " + std::to_string(inode);
    case Kind::Unlink:
        return "unlink " + name;
    }
    return "";
}

namespace trace
{

// A name without content is a file that does not exist yet and gets no inode. States must be given
// the same files, or the inodes in the steps will not match its numbering.
void Begin(const Files &files, std::function<bool(const Step &, const std::string &)> drop)
{
    tracer = Tracer();
    tracer.drop = std::move(drop);
    for (const auto &[name, content] : files)
        if (content)
            tracer.names[name] = tracer.nextInode++;
}

std::vector<Step> End()
{
    std::vector<Step> steps = std::move(tracer.steps);
    tracer = Tracer();
    return steps;
}

// Returns the inode that later writes and flushes are noted under. A newly created file is empty
// already, so it gets a create step and no truncate step.
int Opened(const std::string &name, bool mayCreate, bool truncated)
{
    int inode = InodeNamed(name);
    if (inode < 0) {
        if (!mayCreate)
            return -1; // a file the trace does not follow
        inode = tracer.nextInode++;
        tracer.names[name] = inode;
        Note({Step::Kind::Create, name, "", inode, 0, ""});
    } else if (truncated) {
        Note({Step::Kind::Truncate, name, "", inode, 0, ""});
    }
    return inode;
}

// The inode must be one that Opened returned, not -1, because States indexes its file contents
// with it.
void Written(int inode, std::uint64_t at, std::string bytes)
{
    Note({Step::Kind::Write, "", "", inode, at, std::move(bytes)});
}

void Truncated(int inode, std::uint64_t length)
{
    Note({Step::Kind::Truncate, "", "", inode, length, ""});
}

void Flushed(int inode)
{
    Note({Step::Kind::FileSync, "", "", inode, 0, ""});
}

void FolderFlushed()
{
    Note({Step::Kind::DirSync, "", "", -1, 0, ""});
}

void Renamed(const std::string &from, const std::string &to)
{
    // Looked up before the name is erased, since the step needs the inode. A file that stood under
    // the new name loses that name here.
    const int inode = InodeNamed(from);
    tracer.names.erase(from);
    if (inode >= 0)
        tracer.names[to] = inode;
    Note({Step::Kind::Rename, from, to, inode, 0, ""});
}

void Linked(const std::string &existing, const std::string &name)
{
    const int inode = InodeNamed(existing);
    if (inode >= 0)
        tracer.names[name] = inode;
    Note({Step::Kind::Link, name, "", inode, 0, ""});
}

void Unlinked(const std::string &name)
{
    // The inode goes into the step so that ApplyName can tell whether the name still holds this
    // file.
    const int inode = InodeNamed(name);
    tracer.names.erase(name);
    Note({Step::Kind::Unlink, name, "", inode, 0, ""});
}

} // namespace trace

const char *ModelName(Model model)
{
#ifdef _WIN32
    return model == Model::Ext4Ordered ? "ordered journal" : "weak (Windows)";
#else
    return model == Model::Ext4Ordered ? "ext4 data=ordered" : "weak (POSIX)";
#endif
}

// Tries a cut after every number of steps, combines the name changes and file contents that may
// have survived it, and merges equal folders. The count before sampling goes to `all`, which must
// not be null.
std::vector<CrashState> States(const Files &files, const std::vector<Step> &steps, Model model,
                               std::size_t limit, std::size_t *all)
{
    // The starting folder, numbered as Start numbers it.
    std::map<std::string, int> startNames;
    std::vector<std::string> startData;
    // Every state lists all of these names, with no content for a missing file, so that equal
    // folders compare equal whichever cut they came from.
    std::set<std::string> watched;
    for (const auto &[name, content] : files) {
        watched.insert(name);
        if (content) {
            startNames[name] = static_cast<int>(startData.size());
            startData.push_back(*content);
        }
    }
    int inodes = static_cast<int>(startData.size());
    for (const Step &s : steps) {
        inodes = std::max(inodes, s.inode + 1);
        if (IsNameStep(s)) {
            watched.insert(s.name);
            if (!s.to.empty())
                watched.insert(s.to);
        }
    }

    std::map<Files, bool> found; // state -> came after the end
    for (std::size_t k = 0; k <= steps.size(); ++k) {
        // The point of the cut: after the first k steps.
        std::size_t commit = 0; // the name changes before this step are on the disk
        // For create, write, fsync, rename and a cut after all four, the ordered model commits up
        // to the fsync: the create is durable and the rename pending. In the weak model only a
        // folder flush commits names, so both are pending.
        for (std::size_t i = 0; i < k; ++i) {
            const Step::Kind kind = steps[i].kind;
            if (kind == Step::Kind::DirSync || (model == Model::Ext4Ordered && kind == Step::Kind::FileSync))
                commit = i + 1;
        }
        std::map<std::string, int> durable = startNames;
        std::vector<const Step *> pending;
        // Both are indexed by inode, so a rename does not disturb the contents; files created
        // during the trace start out empty.
        std::vector<std::string> now(startData), flushed(startData);
        now.resize(inodes);
        flushed.resize(inodes);
        for (std::size_t i = 0; i < k; ++i) {
            const Step &s = steps[i];
            if (IsNameStep(s)) {
                // Durable changes are applied at once and in order; the pending ones are applied
                // later on top of them, once for each choice.
                if (i < commit)
                    ApplyName(durable, s);
                else
                    pending.push_back(&s);
            } else if (s.kind == Step::Kind::Write || s.kind == Step::Kind::Truncate) {
                ApplyData(now[s.inode], s);
            } else if (s.kind == Step::Kind::FileSync && s.inode >= 0) {
                flushed[s.inode] = now[s.inode];
            }
        }
        // The name changes that may have persisted: in order, a prefix
        // (ext4's journal) or any subset (weak).
        std::vector<std::vector<const Step *>> nameChoices;
        if (model == Model::Ext4Ordered) {
            for (std::size_t n = 0; n <= pending.size(); ++n)
                nameChoices.emplace_back(pending.begin(), pending.begin() + n);
        } else {
            // Each bit of the mask stands for one pending change, so 3 changes give 8 subsets; the
            // cap bounds this at 65536.
            const std::size_t subsets = std::size_t{1} << std::min<std::size_t>(pending.size(), 16);
            for (std::size_t mask = 0; mask < subsets; ++mask) {
                std::vector<const Step *> chosen;
                for (std::size_t j = 0; j < pending.size(); ++j)
                    if (mask & (std::size_t{1} << j))
                        chosen.push_back(pending[j]);
                nameChoices.push_back(chosen);
            }
        }
        for (const std::vector<const Step *> &chosen : nameChoices) {
            std::map<std::string, int> names = durable;
            for (const Step *s : chosen)
                ApplyName(names, *s);
            // Every combination of what the named files' data may be.
            std::vector<int> named;
            // Linked names share one entry, so both show the same content in a state rather than
            // two versions of one file.
            for (const auto &[name, inode] : names)
                if (std::find(named.begin(), named.end(), inode) == named.end())
                    named.push_back(inode);
            std::vector<std::vector<std::string>> options;
            for (int inode : named)
                options.push_back(DataOptions(flushed[inode], now[inode], model));
            std::vector<std::size_t> pick(named.size(), 0);
            // The body runs before the test for the end, so a folder without any files still
            // yields its one state.
            for (;;) {
                Files state;
                for (const std::string &name : watched)
                    state[name] = std::nullopt;
                for (const auto &[name, inode] : names) {
                    const std::size_t at = std::find(named.begin(), named.end(), inode) - named.begin();
                    state[name] = options[at][pick[at]];
                }
                // The same folder may come from several cuts; once it has been reached after the
                // last step it stays marked so.
                found[state] = found[state] || k == steps.size();
                std::size_t j = 0;
                // Counts like an odometer: the first digit that does not wrap ends the loop. With
                // 2 and 3 options the picks run 00, 10, 01, 11, 02, 12, and the wrap of the last
                // digit ends the search.
                while (j < pick.size() && ++pick[j] == options[j].size())
                    pick[j++] = 0;
                if (j == pick.size())
                    break;
            }
        }
    }

    *all = found.size();
    std::vector<CrashState> kept, others;
    for (const auto &[state, afterEnd] : found)
        (afterEnd ? kept : others).push_back({state, afterEnd});
    // States after the last step are kept whatever the limit, and the others fill what is left:
    // limit 100 with 30 kept leaves room for 70. If the kept ones alone exceed the limit, the
    // result does too.
    if (kept.size() + others.size() > limit && others.size() > 0) {
        std::mt19937 random(20261218); // fixed: the same sample every run
        std::shuffle(others.begin(), others.end(), random);
        others.resize(limit > kept.size() ? limit - kept.size() : 0);
    }
    kept.insert(kept.end(), others.begin(), others.end());
    return kept;
}

} // namespace crashstates
