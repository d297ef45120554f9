// padsim's profile functions against Windows' own: the same questions asked
// of padsim's stand-in and of kernel32's functions (the probe built with
// mingw-w64, run under wine), every answer compared byte for byte.
//
// The questions: hand-made files of every rule the reader has, and every
// file of the profile fuzz corpora and of the examples, asked what a module
// asks (each section and key they hold, 256- and 32-character buffers, the
// section list). An answer that differs fails the test unless its case is a
// row of the table of differences in docs/platform.md; a row whose case no
// longer differs fails it too, so the table stays true.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "WindowsRun.h"
#include "fixtures/ProfileQuestionText.h"
#include "test_support/ReadFile.h"

namespace {

namespace fs = std::filesystem;

using Text = std::optional<std::string>;  // nullopt: a null pointer

// One call to put to both probes. Section and key may be null: with a section and a null key the
// call asks for the section's keys, and with a null section for the file's sections. The fields
// are filled by position in the helpers below, so their order matters.
struct Question {
    char kind = 's';  // s: a string, i: an integer, l: the section list
    int size = 256;
    Text section;
    Text key;
    Text fallback;  // the default; for i its decimal value
};

// A file and what is asked of it. The name does three jobs: it is the file's name on disk, the
// start of each question's tag, and what a row of docs/platform.md must spell to excuse a
// difference, so it must be unique and keep to lowercase letters, digits and hyphens.
struct Case {
    const char* name;
    std::string text;  // the file's bytes
    std::vector<Question> questions;
};

// The default "dflt" appears in none of the hand-made files, so an answer that fell back to it can
// be told from a value that was read.
Question String(Text section, Text key, Text fallback = "dflt", int size = 256) {
    return {'s', size, std::move(section), std::move(key), std::move(fallback)};
}
// The fallback travels as decimal text, 7 as "7", so that every kind of question fits the same
// fields. The size of 0 means nothing for an integer, and Describe leaves it out.
Question Integer(Text section, Text key, int fallback = 7) {
    return {'i', 0, std::move(section), std::move(key), std::to_string(fallback)};
}
// The kind 'l' goes with a null section and a null key; the "lists-of-nothing" case builds its
// questions by hand because it needs a key or a default beside the null section.
Question SectionList(int size = 1024) { return {'l', size, std::nullopt, std::nullopt, std::nullopt}; }

// Each key of keys asked in each section of sections as a module asks them:
// text into 256 and 32 characters, and as an integer.
std::vector<Question> Grid(const std::vector<std::string>& sections, const std::vector<std::string>& keys) {
    // The section list is asked once, then three questions for each pair: three sections and two
    // keys give 1 + 3 * 3 * 2 = 19 questions.
    std::vector<Question> questions{SectionList()};
    for (const auto& section : sections) {
        for (const auto& key : keys) {
            questions.push_back(String(section, key));
            questions.push_back(String(section, key, "", 32));
            questions.push_back(Integer(section, key));
        }
    }
    return questions;
}

// Joins two lists of questions, a's first. The parameter a is a copy, so the caller's list is left
// as it was.
std::vector<Question> Plus(std::vector<Question> a, const std::vector<Question>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Repeats one question with each buffer size, both ends included: 0 to 6 gives seven questions.
// This walks the cut-off point through an answer one character at a time, including buffers with
// no room for text. The size q came with is overwritten.
std::vector<Question> EverySize(Question q, int from, int to) {
    std::vector<Question> questions;
    for (int size = from; size <= to; ++size) {
        q.size = size;
        questions.push_back(q);
    }
    return questions;
}

// Longer than both buffers Grid asks with, 256 and 32, so the value is cut in each. The values of
// 255 and 256, and of 31 and 32 characters, beside it in "long-values" sit on either side of the
// point where the closing null still fits.
const std::string Long300(300, 'x');

// One case per rule, named as docs/platform.md names a difference.
std::vector<Case> HandMadeCases() {
    // Asking for A in both cases shows how section names are matched; where a file has no [B], the
    // same grid asks about a missing section. Among the cases below, "nul-bytes" and "utf-16" pass
    // their lengths, 10 and 22 bytes, because a string built from the bare literal would end at
    // its first null. The digit 1 in "utf-16" is written \x31 since \0 followed by 1 would be read
    // as one octal escape.
    const std::vector<std::string> ab{"A", "a", "B"};
    return {
        {"duplicate-keys", "[A]\nk=1\nK=2\nk=3\n", Grid(ab, {"k", "K"})},
        {"duplicate-sections", "[A]\nk=1\n[B]\nb=1\n[a]\nk=3\nj=4\n[A]\nl=5\n", Grid(ab, {"k", "j", "l", "b"})},
        {"blanks", "  [ A ]  \n  k  =  v  w  \n\tt\t=\tv\t\n   \n\n[B C]\nm = 1\n",
         Grid({"A", "B C"}, {"k", "t", "m"})},
        {"quotes", "[A]\nq1=\"x\"\nq2='y'\nq3=\"x\nq4=x\"\nq5= \" x \" \nq6=\"\"\nq7=\"a\"b\"\nq8=''\nq9=\"x\" y\n",
         Grid({"A"}, {"q1", "q2", "q3", "q4", "q5", "q6", "q7", "q8", "q9"})},
        {"comments", "[A]\n;k=1\n k2=2 ; not a comment\n#k3=3\n ;k4=4\nk5=5\n[B] ; after a header\nm=1\n",
         Grid({"A", "B"}, {"k", "k2", "#k3", "k3", "k4", "k5", "m"})},
        {"header-without-bracket", "[A]\nk=1\n[B\nm=2\n[C]x\nn=3\n[[D]\no=4\n[E]]\np=5\n[F;x]\nq=6\n",
         Grid({"A", "B", "[B", "C", "[D", "E", "E]", "F;x"}, {"k", "m", "n", "o", "p", "q"})},
        {"equals-without-key", "[A]\n=v\n = w\nk\nj=1\nm==2\nn=a=b\n", Grid({"A"}, {"k", "j", "m", "n"})},
        {"crlf", "[A]\r\nk=1\r\n[B]\r\nm=2\r\n\r\n", Grid(ab, {"k", "m"})},
        {"lf", "[A]\nk=1\n[B]\nm=2\n", Grid(ab, {"k", "m"})},
        {"cr", "[A]\rk=1\r[B]\rm=2\r", Grid(ab, {"k", "m"})},
        {"mixed-line-ends", "[A]\r\r\nk=1\n\r[B]\n\r\nm=2\r", Grid(ab, {"k", "m"})},
        {"no-final-line-end", "[A]\nk=1\n[B]\nm=2", Grid(ab, {"k", "m"})},
        {"bom", "\xef\xbb\xbf[A]\nk=1\n[B]\nm=2\n", Grid(ab, {"k", "m"})},
        {"windows-1252", "[A\xe9]\nk\xe9=v\xe9\x80\n[\xc9]\nm=\x93q\x94\n",
         Grid({"A\xe9", "\xc9", "\xe9"}, {"k\xe9", "K\xc9", "m"})},
        {"long-values",
         "[A]\nk=" + Long300 + "\nm=" + std::string(255, 'z') + "\nn=" + std::string(256, 'w') +
             "\no=" + std::string(31, 'y') + "\np=" + std::string(32, 'y') + "\n",
         Plus(Grid({"A"}, {"k", "m", "n", "o", "p"}),
              Plus(EverySize(String("A", "k", "dflt", 0), 0, 6), EverySize(String("A", "none", "abcdef", 0), 0, 8)))},
        {"empty-values", "[A]\nk=\nj= \nl=\"\"\n", Grid({"A"}, {"k", "j", "l"})},
        {"missing",
         "[A]\nk=1\n",
         {String("A", "none"), String("none", "k"), String("A", "none", ""), String("A", "none", std::nullopt),
          String("A", "k", "dflt", 1), Integer("A", "none", -3)}},
        {"section-lists", "[Alpha]\n[Beta]\nk=1\n[Gamma]\n", EverySize(SectionList(), 0, 22)},
        {"integers",
         "[A]\nd=42\nn=-5\np=+7\nb= 12abc\ns=12 34\nt=\t8\nq=\"12\"\nx=x12\nm=-\ne=1e3\no=012\nbig=2147483647\n",
         Grid({"A"}, {"d", "n", "p", "b", "s", "t", "q", "x", "m", "e", "o", "big"})},
        // Beyond what the modules ask.
        {"default-blanks",
         "[A]\nk=1\n",
         {String("A", "none", "dflt  "), String("A", "none", " lead trail "), String("A", "none", "\t"),
          String("A", "none", "  ", 32), String("A", "none", " "), String("A", "none", "\t  ")}},
        {"integer-empty-and-prefixed",
         "[A]\ne=\nsp= \nq=\"\"\nh=0x1F\nH2=0X1f\nhs= 0x10\nneg=-0x10\nb=0b101\nB2=0B11\no=0o17\nO2=0O17\no8=0o8\n"
         "x=0x\nxg=0x1g\n",
         Grid({"A"}, {"e", "sp", "q", "h", "H2", "hs", "neg", "b", "B2", "o", "O2", "o8", "x", "xg"})},
        {"integer-overflow",
         "[A]\nu=2147483648\nw=4294967296\nv=99999999999\nm=-2147483649\nh=0x1ffffffff\nl29=" + std::string(27, '0') +
             "12\nl30=" + std::string(28, '0') + "12\nn30=-" + std::string(27, '0') + "12\n",
         Grid({"A"}, {"u", "w", "v", "m", "h", "l29", "l30", "n30"})},
        {"asked-names-with-blanks",
         "[A]\nk=1\n[B C]\nm=2\n",
         {String(" A ", "k"), String("A", " k "), String("A\t", "k\t"), String("B C ", "m"), String("A\r", "k"),
          Integer(" A", "k ")}},
        {"duplicate-section-list", "[A]\n[B]\n[a]\n[A]\n", EverySize(SectionList(), 0, 12)},
        {"lines-before-any-header", "k=1\n[A]\nm=2\n[]\nn=3\n", Grid({"", "A"}, {"k", "m", "n", ""})},
        {"key-lists", "[A]\nk=1\nK=2\n#c=3\n[B]\n[C]\nx\n=y\nz=1\n",
         Plus(EverySize(String("A", std::nullopt), 0, 10),
              {String("B", std::nullopt), String("C", std::nullopt), String("none", std::nullopt),
               String("B", std::nullopt, std::nullopt)})},
        {"lists-of-nothing",
         "k=1\n",
         {Question{'l', 64, std::nullopt, std::nullopt, "dflt"}, Question{'l', 64, std::nullopt, "k", "dflt"}}},
        {"nul-bytes", std::string("[A]\nk=a\0b\n", 10), Grid({"A"}, {"k"})},
        {"utf-16", std::string("\xff\xfe[\0A\0]\0\r\0\n\0k\0=\0\x31\0\r\0\n\0", 22), Grid({"A"}, {"k"})},
    };
}

using profile_question::Escape;

using test_support::ReadFile;

// Binary mode keeps the line ends as the case spells them, which the "cr", "crlf" and
// "mixed-line-ends" cases depend on.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// What a module would ask of a file it reads: every section and key the
// text seems to hold, as written, and a key it lacks.
std::vector<Question> ModuleQuestions(const std::string& text) {
    // Strips blanks and tabs only; line ends never get this far, since the loop below splits on
    // them. A line of nothing but blanks returns early, because substr would throw if given npos
    // as its start.
    auto trim = [](std::string s) {
        const auto first = s.find_first_not_of(" \t");
        if (first == std::string::npos) return std::string();
        return s.substr(first, s.find_last_not_of(" \t") - first + 1);
    };
    std::map<std::string, std::set<std::string>> keys;
    // Sections in the order the file first names them, each once; the map alone would sort them by
    // name. Names are compared exactly here, so [A] and [a] are both asked for.
    std::vector<std::string> order;
    // Empty until the first header, so keys that stand before any header are asked for in the
    // section "".
    std::string section;
    std::string line;
    // Handles the line gathered so far and empties it for the next. It is cleared before the early
    // return, or the blanks of an empty line would run into the line after it.
    auto take = [&]() {
        const std::string t = trim(line);
        line.clear();
        if (t.empty()) return;
        if (t[0] == '[') {
            const auto close = t.rfind(']');
            // Takes the name up to the last bracket, or the rest of the line if there is none: "[
            // A ]x" gives "A", "[E]]" gives "E]" and "[B" gives "B". As t starts with '[', close
            // is at least 1 and close - 1 cannot wrap.
            section = trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            if (keys.emplace(section, std::set<std::string>{}).second) order.push_back(section);
        } else if (const auto eq = t.find('='); eq != std::string::npos && eq > 0) {
            // The key is cut at the first '=', so "n=a=b" asks for "n", and a line that starts
            // with '=' holds no key. Comment lines are not set apart: ";k=1" asks for the key
            // ";k", which tests that both sides treat it alike.
            keys[section].insert(trim(t.substr(0, eq)));
            // A header has put its section in the order already, so this adds only the "" of keys
            // before any header; without it they would be gathered and never asked for.
            if (std::find(order.begin(), order.end(), section) == order.end()) order.push_back(section);
        }
    };
    for (char c : text) {
        // Either character ends a line, so "\r\n" calls take twice, and the second call finds an
        // empty line and drops it.
        if (c == '\n' || c == '\r') {
            take();
        } else {
            line += c;
        }
    }
    // The last line may have no line end to trigger take in the loop.
    take();
    std::vector<Question> questions{SectionList(), SectionList(4096), SectionList(64)};
    for (const auto& name : order) {
        // A key the file is expected to lack, so that the answer is the default, passed through
        // each reader.
        questions.push_back(String(name, "NoSuchKey", "(0,0,0)"));
        for (const auto& key : keys[name]) {
            questions.push_back(String(name, key, ""));
            questions.push_back(String(name, key, "", 32));
            questions.push_back(Integer(name, key, 0));
        }
    }
    return questions;
}

// A question with what is needed to report on it. The tag pairs it with its answers and must be
// unique; caseName is shared by all the questions of one file and is what differences are counted
// under.
struct Asked {
    std::string tag;
    std::string caseName;
    fs::path file;
    Question question;
};

// Sets out a question for the failure message, with nulls and odd bytes passed through Escape. The
// file's own text is added only up to 600 bytes, which keeps a large corpus file from burying the
// answers.
std::string Describe(const Asked& a) {
    std::ostringstream out;
    out << a.tag << ": "
        << (a.question.kind == 's'   ? "GetPrivateProfileStringA"
            : a.question.kind == 'i' ? "GetPrivateProfileIntA"
                                     : "GetPrivateProfileStringA (section list)")
        << "\n  file     " << a.file.string() << "\n  section  " << Escape(a.question.section) << "\n  key      "
        << Escape(a.question.key) << "\n  default  " << Escape(a.question.fallback);
    if (a.question.kind != 'i') out << "\n  size     " << a.question.size;
    const std::string text = ReadFile(a.file.string());
    if (text.size() <= 600) out << "\n  file text " << Escape(text);
    return out.str();
}

// Runs a probe and maps each tag to its answer. A line is split at its first tab, and lines
// without a tab, such as stray messages, are skipped. A tag seen twice keeps the later answer, so
// the map then comes out smaller than the list of questions.
std::map<std::string, std::string> Answers(const std::string& command) {
    std::map<std::string, std::string> answers;
    std::istringstream lines(windows_run::CommandOutput(command));
    for (std::string line; std::getline(lines, line);) {
        const auto tab = line.find('\t');
        if (tab != std::string::npos) answers[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return answers;
}

// The cases docs/platform.md lists as differences: the first cell of each
// row of its table of differences, a name in backquotes.
std::set<std::string> DocumentedDifferences() {
    std::set<std::string> names;
    std::istringstream lines(ReadFile(PADSIM_SOURCE_DIR "/docs/platform.md"));
    // Matches a row whose first cell is a lowercase name in backquotes, which leaves out the
    // heading and the rule under it. The names of corpus files start with "corpus:", and the colon
    // cannot match, so a difference in a corpus file can never be excused by a row.
    const std::regex row(R"(^\|\s*`([a-z0-9-]+)`\s*\|)");
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, row)) names.insert(m[1]);
    }
    return names;
}

TEST(ProfileDifferential, EveryAnswerAsWindowsGivesItOrTheDifferenceIsDocumented) {
    const std::string wine = windows_run::FindWine();
    ASSERT_FALSE(wine.empty()) << windows_run::wineMissing;
    const fs::path windowsProbe = PADSIM_SOURCE_DIR "/build-windows/bin/profile_probe.exe";
    ASSERT_TRUE(fs::exists(windowsProbe)) << windowsProbe << " is missing: the windows_build test builds it";

    const fs::path work = PADSIM_BINARY_DIR "/windows-profiles";
    // Starts from an empty folder, so no file of an earlier run stays behind.
    fs::remove_all(work);
    fs::create_directories(work / "cases");

    std::vector<Asked> asked;
    std::set<std::string> caseNames;
    for (const Case& c : HandMadeCases()) {
        caseNames.insert(c.name);
        const fs::path file = work / "cases" / (std::string(c.name) + ".ini");
        // The probes run only after every file is written, so two cases of one name would both be
        // answered from the later text.
        WriteFile(file, c.text);
        for (const Question& q : c.questions) {
            // The number is the count of questions so far, over all cases, taken before this one
            // is added: "duplicate-keys" has #0 to #18 and "duplicate-sections" goes on from #19.
            asked.push_back({std::string(c.name) + "#" + std::to_string(asked.size()), c.name, file, q});
        }
    }
    const fs::path corpora[] = {
        PADSIM_SOURCE_DIR "/fuzz/corpus/profile_parse",     PADSIM_SOURCE_DIR "/fuzz/corpus/profile_reader",
        PADSIM_SOURCE_DIR "/fuzz/corpus/launcher_config",   PADSIM_SOURCE_DIR "/fuzz/corpus/launcher_config_parse",
        PADSIM_SOURCE_DIR "/fuzz/corpus/spacecraft_config", PADSIM_SOURCE_DIR "/fuzz/corpus/spacecraft_config_parse",
        PADSIM_SOURCE_DIR "/examples/Config/Multistage",    PADSIM_SOURCE_DIR "/examples/Config/Spacecraft"};
    std::size_t corpusFiles = 0;
    for (const fs::path& folder : corpora) {
        // A missing folder is passed over here; the count of files after the loop is what fails
        // the test if too few were found.
        if (!fs::is_directory(folder)) continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file() && entry.path().extension() != ".txt") files.push_back(entry.path());
        }
        // directory_iterator promises no order. Sorting keeps the tags, and which difference is
        // reported first, the same from one run to the next.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            ++corpusFiles;
            const std::string name = "corpus:" + fs::relative(file, PADSIM_SOURCE_DIR).string();
            for (const Question& q : ModuleQuestions(ReadFile(file.string()))) {
                asked.push_back({name + "#" + std::to_string(asked.size()), name, file, q});
            }
        }
    }
    ASSERT_GT(corpusFiles, 10u) << "the corpora and examples were not found";

    std::ostringstream questions;
    for (const Asked& a : asked) {
        const Question& q = a.question;
        // Seven fields parted by tabs, one question to a line. Some names asked for hold a tab or
        // a carriage return themselves, such as "A\t", so the texts go through Escape and not out
        // raw.
        questions << a.tag << '\t' << q.kind << '\t' << q.size << '\t' << Escape(a.file.string()) << '\t'
                  << Escape(q.section) << '\t' << Escape(q.key) << '\t' << Escape(q.fallback) << '\n';
    }
    const fs::path questionFile = work / "questions.txt";
    WriteFile(questionFile, questions.str());

    // Both probes get the same question file, so the tags in their answers line up.
    const auto padsim = Answers("'" PADSIM_BINARY_DIR "/bin/profile_probe' '" + questionFile.string() + "'");
    const auto windows =
        Answers(windows_run::UnderWine(wine, "'" + windowsProbe.string() + "' '" + questionFile.string() + "'"));
    // A lost answer or a repeated tag makes a map smaller than the list. Both counts are asserted
    // before the comparison because at() below throws for a tag that has no answer.
    ASSERT_EQ(padsim.size(), asked.size()) << "padsim's probe answered " << padsim.size() << " of " << asked.size();
    ASSERT_EQ(windows.size(), asked.size())
        << "the probe under wine answered " << windows.size() << " of " << asked.size() << " (" << wine << ")";

    const std::set<std::string> documented = DocumentedDifferences();
    // A row that names no case could never be seen to differ; this catches a case that was renamed
    // or removed while its row stayed.
    for (const auto& name : documented) {
        EXPECT_TRUE(caseNames.count(name)) << "docs/platform.md lists `" << name << "`, which is no case of this test";
    }
    std::map<std::string, int> differing;  // case, answers that differ
    bool reported = false;
    for (const Asked& a : asked) {
        const std::string& mine = padsim.at(a.tag);
        const std::string& theirs = windows.at(a.tag);
        if (mine == theirs) continue;
        // Counted for documented cases too, since the last loop needs to know that they still
        // differ.
        ++differing[a.caseName];
        // Only the first undocumented difference is described in full. The rest are just counted,
        // so one broken rule does not print hundreds of questions.
        if (documented.count(a.caseName) || reported) continue;
        reported = true;
        ADD_FAILURE() << "padsim and Windows answer differently, and docs/platform.md does not list `" << a.caseName
                      << "` among the differences:\n"
                      << Describe(a) << "\n  padsim   " << mine << "\n  Windows  " << theirs;
    }
    std::string undocumented;
    // Lists every undocumented case with its number of differing answers, so the extent shows even
    // though one question alone was described.
    for (const auto& [name, count] : differing) {
        if (!documented.count(name)) undocumented += " " + name + " (" + std::to_string(count) + ")";
    }
    EXPECT_TRUE(undocumented.empty()) << "cases whose answers differ (how many) and are not documented:"
                                      << undocumented;
    for (const auto& name : documented) {
        // One differing answer is enough to keep a row; it fails only when all the answers of its
        // case agree.
        EXPECT_TRUE(differing.count(name)) << "docs/platform.md lists `" << name
                                           << "` as a difference, but padsim now answers it as Windows does: "
                                              "remove the row";
    }
}

}  // namespace
