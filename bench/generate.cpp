// The benchmark data generator and the benchmarks' common plumbing.
//
// Random numbers come from std::mt19937 through our own small helpers
// rather than the standard distributions, whose results differ between
// library versions: the same seed gives the same files everywhere.
// Golfers, courses and rounds draw from three generators seeded apart, so
// a golfer's skill or a course's pars do not change with the number of
// rounds asked for.
#include "bench/generate.h"

#ifndef _WIN32 // the benchmarks' plumbing; the Windows build's tests use the generator alone
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "records/records.h"
#include "records/roundrecord.h"

// Turns a seed and three counts into golfer, course and round records and, outside Windows, does
// the setup and measuring around a timed job. GenerateData writes golfers and courses whole, then
// streams GenerateRounds through a block buffer into the rounds file, so the log is never held in
// memory at once. Names depend on an index alone, so a benchmark can name a golfer without opening
// a file. A benchmark first calls ParseOptions and then constructs a WorkFolder, which fills a
// temporary folder and makes it the current directory until it is destroyed; the job finds its
// data files by relative name there.
extern char **environ;

namespace fs = std::filesystem;

namespace benchdata
{

namespace
{

// 48 first names and 60 last names give 2,880 combinations. Adding, removing or moving an entry
// renames golfers for every seed, and a new table size must still share no factor with STRIDE.
const char *const FIRST_NAMES[] = {
    "James",   "John",    "Robert",  "Michael",  "William",  "David",  "Richard",   "Joseph",
    "Thomas",  "Charles", "Mary",    "Patricia", "Jennifer", "Linda",  "Elizabeth", "Barbara",
    "Susan",   "Jessica", "Sarah",   "Karen",    "Nancy",    "Lisa",   "Margaret",  "Betty",
    "Sandra",  "Ashley",  "Dorothy", "Kimberly", "Emily",    "Donna",  "Daniel",    "Matthew",
    "Anthony", "Mark",    "Donald",  "Steven",   "Paul",     "Andrew", "Joshua",    "Kenneth",
    "Kevin",   "Brian",   "George",  "Timothy",  "Ronald",   "Edward", "Jason",     "Jeffrey"};
const char *const LAST_NAMES[] = {
    "Smith",     "Johnson",  "Williams",  "Brown",    "Jones",    "Garcia",   "Miller",   "Davis",
    "Rodriguez", "Martinez", "Hernandez", "Lopez",    "Gonzalez", "Wilson",   "Anderson", "Thomas",
    "Taylor",    "Moore",    "Jackson",   "Martin",   "Lee",      "Perez",    "Thompson", "White",
    "Harris",    "Sanchez",  "Clark",     "Ramirez",  "Lewis",    "Robinson", "Walker",   "Young",
    "Allen",     "King",     "Wright",    "Scott",    "Torres",   "Nguyen",   "Hill",     "Flores",
    "Green",     "Adams",    "Nelson",    "Baker",    "Hall",     "Rivera",   "Campbell", "Mitchell",
    "Carter",    "Roberts",  "Gomez",     "Phillips", "Evans",    "Turner",   "Diaz",     "Parker",
    "Cruz",      "Edwards",  "Collins",   "Reyes"};
// At most 9, 7 and 11 characters: a course name stays within the 29
// characters of a round's course field.
const char *const PLACES[] = {
    "Ashford", "Briar",  "Cedar",  "Dunmore",   "Eagle",  "Fox",  "Glen",    "Hawthorn", "Ivy",   "Juniper",
    "Kings",   "Laurel", "Maple",  "Northwood", "Oak",    "Pine", "Quail",   "Raven",    "Stone", "Timber",
    "Upland",  "Vale",   "Willow", "Yew",       "Amber",  "Bay",  "Crane",   "Deer",     "Elm",   "Fern",
    "Granite", "Heron",  "Iron",   "Lake",      "Meadow", "Mill", "Orchard", "Prairie",  "Red",   "Silver"};
const char *const FEATURES[] = {"Creek", "Ridge",   "Hills", "Valley", "Pines",
                                "Oaks",  "Springs", "Point", "Bluff",  "Hollow"};
const char *const KINDS[] = {"Links", "Golf Club", "Golf Course", "Golf Links", "Downs", "Park"};

// A prime that shares no factor with the name tables' products, so that
// i -> i * STRIDE mod product visits every combination once and neighbours
// get unlike names.
constexpr long STRIDE = 1009;

// The log runs over eight years from 1 January 1992: dates "92/01/01" to
// "99/12/31", which order as text.
constexpr int FIRST_YEAR = 1992;
// Going past 1999 would break the text order, since "00/01/01" sorts before "99/12/31".
constexpr int YEARS = 8;

using Random = std::mt19937;

// One draw per call, reduced by modulo. `high` must not be below `low`: with high = low - 1 the
// divisor would be zero.
int Uniform(Random &random, int low, int high) // both included
{
    return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
}

// The generator yields 32-bit values, so dividing by 2^32 keeps even the largest one below 1.
double Unit(Random &random) // [0, 1)
{
    return random() / 4294967296.0;
}

// The length is deduced from the array's type, so the index arithmetic follows the tables when
// they change. It is signed to mix with the signed indices.
template <typename T, std::size_t N> constexpr long Count(T (&)[N])
{
    return static_cast<long>(N);
}

// The result is in ascending order and its index is the day number: 0 is "92/01/01", 59 is
// "92/02/29", and there are 2,922 entries in all. GenerateRounds relies on this to turn a position
// in the log into a date.
std::vector<std::string> DateTexts()
{
    std::vector<std::string> dates;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    char text[40]; // room for any int, though dates need 9
    for (int year = FIRST_YEAR; year < FIRST_YEAR + YEARS; ++year)
        for (int month = 1; month <= 12; ++month) {
            // Testing for a multiple of four is enough within 1992 to 1999; 1992 and 1996 get the
            // extra day.
            const int length = days[month - 1] + (month == 2 && year % 4 == 0 ? 1 : 0);
            for (int day = 1; day <= length; ++day) {
                std::snprintf(text, sizeof text, "%02d/%02d/%02d", year % 100, month, day);
                dates.emplace_back(text);
            }
        }
    return dates;
}

// Golfer i's skill: strokes over par in an eighteen-hole round, 0 to 36.
std::vector<int> Skills(int golfers, unsigned seed)
{
    // One draw per golfer in index order, so golfer i keeps the same skill when more golfers are
    // asked for.
    Random random(seed + 1);
    std::vector<int> skills(static_cast<std::size_t>(golfers));
    for (int &skill : skills)
        skill = Uniform(random, 0, 36);
    return skills;
}

// Each course takes the same number of draws in the same order, so course i is identical whatever
// the count. An added or reordered draw changes the courses for every seed. GenerateData and
// GenerateRounds both call this with one seed, which makes the scores fit the pars in the course
// file.
std::vector<CourseRecord> Courses(int courses, unsigned seed)
{
    Random random(seed + 2);
    std::vector<CourseRecord> records(static_cast<std::size_t>(courses));
    for (int i = 0; i < courses; ++i) {
        CourseRecord &c = records[static_cast<std::size_t>(i)];
        // Clears the unused characters of each field too, so the file's bytes do not depend on
        // earlier memory contents.
        std::memset(&c, 0, sizeof c);
        std::snprintf(c.name, sizeof c.name, "%s", CourseName(i).c_str());
        // Par 70 to 73: mostly fours, a few threes, and fives to match.
        const int parTotal = Uniform(random, 70, 73);
        const int threes = Uniform(random, 2, 4);
        // Starting from eighteen fours (72), each three takes a stroke off and each five adds one.
        // For par 71 with 3 threes this gives 2 fives: 9 + 10 + 13 * 4 = 71. Over the ranges drawn
        // the result lies between 0 and 5.
        const int fives = threes + parTotal - 72;
        int pars[18];
        for (int h = 0; h < 18; ++h)
            pars[h] = h < threes ? 3 : h < threes + fives ? 5 : 4;
        // A Fisher-Yates shuffle from the last hole down; a hole may swap with itself. It is
        // written out because the way std::shuffle uses its generator is left to the library,
        // which would make the files differ between platforms.
        for (int h = 17; h > 0; --h)
            std::swap(pars[h], pars[Uniform(random, 0, h)]);
        for (int h = 0; h < 18; ++h)
            c.par[h][0] = static_cast<char>('0' + pars[h]);
        // Longer courses rate higher, and harder ones slope steeper.
        const int length = std::clamp(6200 + (parTotal - 72) * 250 + Uniform(random, -900, 900), 5000, 7400);
        // With par 72, length 6200 and a draw of 0 this is 72 - 4.5 + 3.0 = 70.5. lround takes
        // halves away from zero, so the rating becomes 71, and the slope before its own random
        // part is 113 + 8 = 121.
        const double exact = parTotal - 4.5 + (length - 5000) / 400.0 + Uniform(random, -10, 10) / 10.0;
        const int rating = std::clamp(static_cast<int>(std::lround(exact)), 66, 76);
        const int slope = std::clamp(113 + (rating - 70) * 8 + Uniform(random, -25, 25), 55, 155);
        std::snprintf(c.rating, sizeof c.rating, "%d", rating);
        std::snprintf(c.slope, sizeof c.slope, "%d", slope);
        std::snprintf(c.length, sizeof c.length, "%d", length);
    }
    return records;
}

// Writes the whole of `bytes` to the open file.
bool WriteAll(std::FILE *out, const void *bytes, std::size_t size)
{
    // An empty block counts as success without touching `bytes`, which may be null for an empty
    // vector.
    return size == 0 || (out && std::fwrite(bytes, 1, size, out) == size);
}

// Writes a file of one block of bytes. Returns an empty text or the problem.
std::string WriteFile(const fs::path &file, const void *bytes, std::size_t size)
{
    std::FILE *out = std::fopen(file.string().c_str(), "wb");
    const bool ok = out && WriteAll(out, bytes, size);
    // fclose is part of the check because buffered bytes may reach the disk only then, so a full
    // disk can first show here. It comes before the test of `ok` so that the file is closed after
    // a failed write as well.
    if (!out || std::fclose(out) != 0 || !ok)
        return "cannot write " + file.string();
    return {};
}

} // namespace

// `i` counts from 0 and must not be negative. Golfer 1 gives k = 1009: 1009 % 48 = 1 is "John" and
// 1009 / 48 = 21 is "Perez". Golfer 2880 is back at k = 0 and becomes "James Smith2".
std::string GolferName(int i)
{
    const long product = Count(FIRST_NAMES) * Count(LAST_NAMES);
    const long k = i % product * STRIDE % product;
    std::string name =
        std::string(FIRST_NAMES[k % Count(FIRST_NAMES)]) + " " + LAST_NAMES[k / Count(FIRST_NAMES)];
    if (i >= product)
        name += std::to_string(i / product + 1); // "Smith2": still one blank, as the program writes names
    return name;
}

std::string CourseName(int i)
{
    const long product = Count(PLACES) * Count(FEATURES) * Count(KINDS);
    const long k = i % product * STRIDE % product;
    // Reads k as a number with three digits of different bases, the place changing fastest. Course
    // 1 has k = 1009: place 9, feature 25 % 10 = 5, kind 25 / 10 = 2, giving "Juniper Oaks Golf
    // Course".
    const long place = k % Count(PLACES), feature = k / Count(PLACES) % Count(FEATURES),
               kind = k / Count(PLACES) / Count(FEATURES);
    std::string name = std::string(PLACES[place]) + " " + FEATURES[feature] + " " + KINDS[kind];
    if (i >= product)
        name = std::string(PLACES[place]) + " " + FEATURES[feature] + " " + std::to_string(i / product + 1);
    return name;
}

// Golfer 30 among 1,000 courses gets 1110 % 1000 = 110. `courses` must be above zero. The Handicap
// benchmark calls this too, to choose the course golfer 0 plays most.
int HomeCourse(int golfer, int courses)
{
    return static_cast<int>(static_cast<long>(golfer) * 37 % courses);
}

// Calls `step` once per round, in log order. The record passed is one object reused for every
// round, so a step that wants to keep it must copy it. The number of draws varies from round to
// round, so a change to one draw alters everything after it.
void GenerateRounds(const DataSize &size, unsigned seed, const std::function<void(const RoundRecord &)> &step)
{
    // Without golfers there is nobody to pick, and without courses Uniform below would divide by
    // zero.
    if (size.rounds <= 0 || size.golfers <= 0 || size.courses <= 0)
        return;
    const std::vector<CourseRecord> courses = Courses(size.courses, seed);
    const std::vector<int> skills = Skills(size.golfers, seed);
    const std::vector<std::string> dates = DateTexts();
    std::vector<std::string> golferNames, courseNames;
    for (int g = 0; g < size.golfers; ++g)
        golferNames.push_back(GolferName(g));
    for (int c = 0; c < size.courses; ++c)
        courseNames.push_back(CourseName(c));
    // Golfer g plays in proportion to 1 / (g + 1).
    std::vector<double> share(static_cast<std::size_t>(size.golfers));
    double total = 0;
    // Running sums, so that each golfer owns an interval as wide as their weight. Three golfers
    // give 1, 1.5 and about 1.83.
    for (int g = 0; g < size.golfers; ++g)
        share[static_cast<std::size_t>(g)] = total += 1.0 / (g + 1);

    Random random(seed);
    RoundRecord round;
    for (long i = 0; i < size.rounds; ++i) {
        std::memset(&round, 0, sizeof round);
        // Finds the first running sum above a random point: with sums 1, 1.5 and 1.83, a draw of
        // 0.6 lands at 1.1 and picks golfer 1. The min keeps the index valid should the point ever
        // equal the last sum.
        const int golfer = static_cast<int>(std::min<std::ptrdiff_t>(
            std::upper_bound(share.begin(), share.end(), Unit(random) * total) - share.begin(),
            size.golfers - 1));
        // Two rounds in five are played at home; the others go to any course, which can again be
        // the home one.
        const int course = Uniform(random, 0, 4) < 2 ? HomeCourse(golfer, size.courses)
                                                     : Uniform(random, 0, size.courses - 1);
        PutRoundGolfer(round, golferNames[static_cast<std::size_t>(golfer)].c_str());
        PutRoundCourse(round, courseNames[static_cast<std::size_t>(course)].c_str());

        // Log order, with one round in ten entered up to two weeks late.
        long day = static_cast<long>(static_cast<double>(i) * static_cast<double>(dates.size()) /
                                     static_cast<double>(size.rounds));
        // `day` is proportional to the position: round 500,000 of 1,000,000 gets 1461, which is
        // "96/01/01". The max stops a late entry near the start from going below index 0. Because
        // of these late entries the log is not strictly sorted by date.
        if (Uniform(random, 0, 9) == 0)
            day = std::max(0L, day - Uniform(random, 1, 14));
        // Eight characters and the terminating zero.
        std::memcpy(round.date, dates[static_cast<std::size_t>(day)].c_str(), 9);

        // One round in ten has nine holes, the front or the back.
        int firstHole = 0, lastHole = 17;
        // Holes outside the chosen nine keep the zero bytes from the memset, which is what marks
        // them as not played.
        if (Uniform(random, 0, 9) == 0) {
            if (Uniform(random, 0, 1) == 0)
                lastHole = 8;
            else
                firstHole = 9;
        }
        const CourseRecord &played = courses[static_cast<std::size_t>(course)];
        const double perHole = skills[static_cast<std::size_t>(golfer)] / 18.0;
        for (int h = firstHole; h <= lastHole; ++h) {
            // Spreads a fractional handicap over the holes: skill 27 is 1.5 a hole, so one stroke
            // for certain and a second one half of the time. On average the round comes out at the
            // golfer's skill before luck is added.
            int over =
                static_cast<int>(perHole) + (Unit(random) < perHole - static_cast<int>(perHole) ? 1 : 0);
            const int luck = Uniform(random, 0, 99);
            // Of 100 draws, 12 take a stroke off, 12 add one, 3 add two and 73 change nothing.
            over += luck < 12 ? -1 : luck < 24 ? 1 : luck >= 97 ? 2 : 0;
            // Keeps the score to a single digit, as only one character is stored.
            const int score = std::clamp(played.par[h][0] - '0' + over, 1, 9);
            round.score[h][0] = static_cast<char>('0' + score);
        }
        step(round);
    }
}

// The folder must already exist. Returns an empty text on success, else the first problem; files
// written before it stay behind. A count below zero is treated as zero and still produces an empty
// file.
std::string GenerateData(const std::string &dir, const DataSize &size, unsigned seed)
{
    const fs::path folder = dir;
    std::vector<GolferRecord> golfers(static_cast<std::size_t>(std::max(size.golfers, 0)));
    for (std::size_t g = 0; g < golfers.size(); ++g) {
        std::memset(&golfers[g], 0, sizeof golfers[g]);
        const std::string name = GolferName(static_cast<int>(g));
        // Copies no terminator: the memset has already put zeros behind a name shorter than the
        // field.
        std::memcpy(golfers[g].name, name.c_str(), std::min(name.size(), sizeof golfers[g].name));
    }
    std::string problem =
        WriteFile(folder / GOLFER_FILE, golfers.data(), golfers.size() * sizeof(GolferRecord));
    if (!problem.empty())
        return problem;

    const std::vector<CourseRecord> courses = Courses(std::max(size.courses, 0), seed);
    problem = WriteFile(folder / COURSE_FILE, courses.data(), courses.size() * sizeof(CourseRecord));
    if (!problem.empty())
        return problem;

    // Rounds go out in blocks of 8192 records (about 1 MiB).
    const fs::path roundsFile = folder / ROUNDS_FILE;
    std::FILE *out = std::fopen(roundsFile.string().c_str(), "wb");
    if (!out)
        return "cannot write " + roundsFile.string();
    std::vector<RoundRecord> block;
    block.reserve(8192);
    bool ok = true;
    GenerateRounds(size, seed, [&](const RoundRecord &round) {
        block.push_back(round);
        // Compares with the capacity rather than 8192, since reserve may allocate more; the vector
        // therefore never grows. After a failed write the block is still cleared, so memory stays
        // bounded while the remaining rounds are generated and dropped.
        if (block.size() == block.capacity()) {
            ok = ok && WriteAll(out, block.data(), block.size() * sizeof(RoundRecord));
            block.clear();
        }
    });
    // Writes the last, partly filled block, which is empty when the rounds came out as whole
    // blocks.
    ok = ok && WriteAll(out, block.data(), block.size() * sizeof(RoundRecord));
    if (std::fclose(out) != 0 || !ok)
        return "cannot write " + roundsFile.string();
    return {};
}

// ---- plumbing ------------------------------------------------------------------
#ifndef _WIN32

Options ParseOptions(int argc, char **argv, const DataSize &defaults, int defaultReps)
{
    // Arguments not recognised here go to `rest`, behind the program name, for QApplication or the
    // benchmark library to parse. Bad input ends the process with status 2.
    Options options;
    options.size = defaults;
    options.reps = defaultReps;
    options.rest.push_back(argv[0]);
    // Moves the caller's index on to the value, so the main loop does not read it as an option.
    auto value = [&](int &i) -> const char * {
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s: %s needs a value\n", argv[0], argv[i]);
            std::exit(2);
        }
        return argv[++i];
    };
    auto number = [&](int &i, long low) {
        const char *text = value(i);
        char *end = nullptr;
        const long n = std::strtol(text, &end, 10);
        // Rejects text with no digits, text with anything after the number, and values under
        // `low`. The index already stands on the value here, so the option's name is at i - 1.
        if (end == text || *end != '\0' || n < low) {
            std::fprintf(stderr, "%s: bad number for %s: %s\n", argv[0], argv[i - 1], text);
            std::exit(2);
        }
        return n;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data")
            options.data = value(i);
        else if (arg == "--rounds")
            options.size.rounds = number(i, 0);
        else if (arg == "--golfers")
            options.size.golfers = static_cast<int>(number(i, 1));
        else if (arg == "--courses")
            options.size.courses = static_cast<int>(number(i, 1));
        else if (arg == "--reps")
            options.reps = static_cast<int>(number(i, 1));
        else
            options.rest.push_back(argv[i]);
    }
    // Counts taken from the files replace any given with --rounds, --golfers or --courses,
    // wherever those stood on the command line.
    if (!options.data.empty()) {
        std::error_code error;
        const auto length = [&](const char *name, std::size_t recordSize) {
            const auto bytes = fs::file_size(fs::path(options.data) / name, error);
            if (error) {
                std::fprintf(stderr, "%s: no %s in %s\n", argv[0], name, options.data.c_str());
                std::exit(2);
            }
            return static_cast<long>(bytes / recordSize);
        };
        options.size.rounds = length(ROUNDS_FILE, sizeof(RoundRecord));
        options.size.golfers = static_cast<int>(length(GOLFER_FILE, sizeof(GolferRecord)));
        options.size.courses = static_cast<int>(length(COURSE_FILE, sizeof(CourseRecord)));
    }
    // Ends the list with a null pointer, as argv itself ends.
    options.rest.push_back(nullptr);
    return options;
}

// `copy` is for jobs that change the data: a hard link shares its contents with the original, so
// writing through it would alter the caller's files. Any failure ends the process with status 1.
WorkFolder::WorkFolder(const Options &options, const char *job, bool copy)
{
    previous_ = fs::current_path().string();
    // With --data the folder is made inside the data folder, because hard links work only within
    // one file system.
    const fs::path base = options.data.empty() ? fs::temp_directory_path() : fs::path(options.data);
    std::string pattern = (base / (std::string("tallivar-") + job + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        std::perror("cannot make a working folder");
        std::exit(1);
    }
    // Taken only now, as mkdtemp has replaced the X characters in `pattern` with the real name.
    path_ = pattern;
    std::string problem;
    if (options.data.empty()) {
        problem = GenerateData(path_, options.size);
    } else {
        for (const char *name : {GOLFER_FILE, COURSE_FILE, ROUNDS_FILE}) {
            const fs::path from = fs::path(options.data) / name, to = fs::path(path_) / name;
            std::error_code error;
            if (!copy)
                fs::create_hard_link(from, to, error);
            // Also reached when linking failed, for instance on a file system without hard links.
            if (copy || error) {
                error.clear();
                fs::copy_file(from, to, error);
            }
            if (error)
                problem = "cannot put " + from.string() + " into the working folder: " + error.message();
            // Copies go to the disk now, not while the job runs.
            const int fd = copy ? open(to.c_str(), O_RDONLY) : -1;
            if (fd >= 0) {
                fsync(fd);
                close(fd);
            }
        }
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        // std::exit does not run the destructor for this object, so the folder is removed by hand.
        fs::remove_all(path_);
        std::exit(1);
    }
    // Must come last: options.data may be a relative path, and the steps above resolve it from the
    // old directory.
    fs::current_path(path_);
}

WorkFolder::~WorkFolder()
{
    // The error codes keep these calls from throwing out of a destructor, which would end the
    // program. Going back comes first because path_ may be relative to the previous directory.
    std::error_code error;
    fs::current_path(previous_, error);
    fs::remove_all(path_, error);
}

// Sorts its own copy, so the caller's order survives. The values 4, 1, 2, 3 give 2.5, and an empty
// list gives 0.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A high-water mark for the whole life of the process: it never falls, so a reading after the job
// includes the setup. That is why the benchmarks also take one before their runs. Linux reports it
// in KiB.
long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The starting point is arbitrary, so only differences mean anything. On Linux the clock is shared
// by all processes, which lets the start-up benchmark subtract its own reading from one its child
// printed.
double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// `words` needs at least the program name, which is looked up in PATH if it has no slash. A
// negative stdoutFd leaves the child's output where the parent's goes, and a null envp passes on
// the parent's environment. Returns -1 if the start failed; otherwise the caller has to wait for
// the child.
pid_t Spawn(std::vector<std::string> words, int stdoutFd, bool quiet, char *const *envp)
{
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate does not inherit close-on-exec, so a pipe opened with O_CLOEXEC still reaches
    // the child as its standard output.
    if (stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp ? envp : environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : -1;
}

// Takes over `fd` and closes it. The end comes only when every writing end of a pipe is closed, so
// the caller must close its own first, as RunChild does. Reading before waiting for the child also
// keeps a child with much output from blocking on a full pipe.
std::string ReadAll(int fd)
{
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
}

void PrintResult(const char *job, long rounds, double seconds, double referenceSeconds, long peakKiB,
                 const char *more)
{
    // The ratio is printed as 0 when the reference time is not positive, which avoids a division
    // by zero. `more` is appended after a blank, or left out when null.
    std::printf("RESULT job=%s rounds=%ld time=%.6f reference=%.6f ratio=%.3f peak_kib=%ld%s%s\n", job,
                rounds, seconds, referenceSeconds, referenceSeconds > 0 ? seconds / referenceSeconds : 0.0,
                peakKiB, more ? " " : "", more ? more : "");
    std::fflush(stdout);
}

#endif // _WIN32

} // namespace benchdata
