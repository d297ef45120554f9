/*
 * Parses mesh text into labels, counts and bounds, and writes geometry out in the same format.
 * ReadMeshFile loads the text, ParseMeshText drops a byte order mark, and a MeshParser makes one
 * forward pass: the header, then ParseGroup for each declared group. Vertices widen their group's
 * bounds, and finished groups widen the mesh's; vertices and triangles are checked but not kept.
 * Lines and tokens are views into the text, which must outlive the parse.
 */
#include "MeshFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "PathResolve.h"
#include "TrimBlanks.h"
#include "WholeFile.h"

namespace sim {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Up to four tokens: no line of the format needs more, and the rest of a
// vertex line is ignored anyway.
struct Tokens {
    // Unused slots stay empty, so items[0] can be compared without looking at count first.
    std::array<std::string_view, 4> items{};
    std::size_t count = 0;
};

// "GEOM 2 0 ; first" gives GEOM, 2, 0 and ";", and the fifth word is dropped.
Tokens Split(std::string_view line) {
    Tokens tokens;
    while (tokens.count < tokens.items.size()) {
        while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
        if (line.empty()) break;
        std::size_t end = 0;
        while (end < line.size() && !IsBlank(line[end])) ++end;
        tokens.items[tokens.count++] = line.substr(0, end);
        line.remove_prefix(end);
    }
    return tokens;
}

bool ParseCount(std::string_view token, int& count) {
    const char* end = token.data() + token.size();
    auto [stop, status] = std::from_chars(token.data(), end, count);
    // Requiring stop == end refuses trailing characters such as "3x"; a number beyond int sets
    // status, and -1 parses but fails the sign test. count may be overwritten even on failure.
    return status == std::errc{} && stop == end && count >= 0;
}

bool ParseCoordinate(std::string_view token, double& value) {
    // from_chars accepts a minus but no plus, so "+4" is read as "4". A lone "+" is left in place
    // and fails.
    if (token.size() > 1 && token.front() == '+') token.remove_prefix(1);
    const char* end = token.data() + token.size();
    auto [stop, status] = std::from_chars(token.data(), end, value);
    // from_chars also reads "nan" and "inf", which would spoil the comparisons in Include.
    return status == std::errc{} && stop == end && std::isfinite(value);
}

// Only the keyword is checked; the values on these lines are not validated.
bool IsGroupProperty(std::string_view keyword) {
    return keyword == "MATERIAL" || keyword == "TEXTURE" || keyword == "LABEL" || keyword == "FLAG" ||
           keyword == "TEXWRAP" || keyword == "NONORMAL" || keyword == "ZBIAS";
}

void Include(MeshBounds& bounds, const VECTOR3& point) {
    // The first point sets both corners. Growing from the zero defaults would pull the origin into
    // the box: a single vertex 7 8 9 must give min and max 7 8 9.
    if (bounds.empty) {
        bounds.empty = false;
        bounds.min = point;
        bounds.max = point;
        return;
    }
    for (int axis = 0; axis < 3; ++axis) {
        if (point[axis] < bounds.min[axis]) bounds.min[axis] = point[axis];
        if (point[axis] > bounds.max[axis]) bounds.max[axis] = point[axis];
    }
}

void Include(MeshBounds& bounds, const MeshBounds& other) {
    // The zero corners of an empty box are not vertices and must not stretch the result.
    if (other.empty) return;
    // Two opposite corners are enough, because minimum and maximum are taken per axis.
    Include(bounds, other.min);
    Include(bounds, other.max);
}

// Serves one text only, since the position never goes back. The file name is held by reference and
// must outlive the parser.
class MeshParser {
public:
    MeshParser(std::string_view text, const std::string& fileName) : text_(text), fileName_(fileName) {}

    bool Parse(MeshInfo& mesh, std::string& error) {
        std::string_view line;
        if (!Next(line) || line != "MSHX1") return Fail("MSHX1 as the first line", line, error);

        int groupCount = 0;
        if (!Next(line)) return Fail("GROUPS <count>", line, error);
        Tokens tokens = Split(line);
        if (tokens.count < 2 || tokens.items[0] != "GROUPS" || !ParseCount(tokens.items[1], groupCount)) {
            return Fail("GROUPS <count>", line, error);
        }

        // Groups collect here and reach the caller's mesh only after all have parsed, so a failure
        // leaves it as it was. Nothing is reserved from groupCount, which is still unproven at
        // this point.
        MeshInfo result;
        for (int group = 0; group < groupCount; ++group) {
            MeshGroupInfo info;
            if (!ParseGroup(group, groupCount, info, error)) return false;
            Include(result.bounds, info.bounds);
            result.groups.push_back(std::move(info));
        }
        mesh = std::move(result);
        return true;
    }

private:
    bool ParseGroup(int group, int groupCount, MeshGroupInfo& info, std::string& error) {
        const std::string which = " (group " + std::to_string(group + 1) + " of " + std::to_string(groupCount) + ")";
        std::string_view line;
        Tokens tokens;
        for (;;) {
            if (!Next(line)) return Fail("GEOM <vertices> <triangles>" + which, line, error);
            tokens = Split(line);
            // The keyword alone ends the loop; the counts are checked afterwards, so "GEOM 3" is
            // reported as a bad GEOM line.
            if (tokens.items[0] == "GEOM") break;
            if (!IsGroupProperty(tokens.items[0])) return Fail("GEOM <vertices> <triangles>" + which, line, error);
            // Takes everything after the five letters of LABEL instead of one token, so "Tank
            // top" keeps both inner blanks. A later LABEL line replaces an earlier one.
            if (tokens.items[0] == "LABEL") info.label = std::string(Trim(line.substr(5)));
        }
        if (tokens.count < 3 || !ParseCount(tokens.items[1], info.vertexCount) ||
            !ParseCount(tokens.items[2], info.triangleCount)) {
            return Fail("GEOM <vertices> <triangles>" + which, line, error);
        }

        for (int vertex = 0; vertex < info.vertexCount; ++vertex) {
            VECTOR3 point{};
            // At the end of the text Next clears line, so Split gives no tokens and Fail reports
            // the end instead of the previous vertex.
            const bool read = Next(line);
            tokens = Split(line);
            if (!read || tokens.count < 3 || !ParseCoordinate(tokens.items[0], point.x) ||
                !ParseCoordinate(tokens.items[1], point.y) || !ParseCoordinate(tokens.items[2], point.z)) {
                return Fail("vertex " + std::to_string(vertex + 1) + " of " + std::to_string(info.vertexCount) +
                                " as three numbers x y z" + which,
                            line, error);
            }
            Include(info.bounds, point);
        }

        for (int triangle = 0; triangle < info.triangleCount; ++triangle) {
            const bool read = Next(line);
            tokens = Split(line);
            bool valid = read && tokens.count >= 3;
            // Stops at the first bad corner. With 3 vertices the indices 0 to 2 pass; with none,
            // every triangle fails.
            for (std::size_t corner = 0; valid && corner < 3; ++corner) {
                int index = 0;
                valid = ParseCount(tokens.items[corner], index) && index < info.vertexCount;
            }
            if (!valid) {
                return Fail("triangle " + std::to_string(triangle + 1) + " of " + std::to_string(info.triangleCount) +
                                " as three vertex indices below " + std::to_string(info.vertexCount) + which,
                            line, error);
            }
        }
        return true;
    }

    // The next line that is not blank, trimmed; false at the end.
    bool Next(std::string_view& line) {
        while (position_ < text_.size()) {
            std::size_t end = text_.find('\n', position_);
            // A last line without a newline ends at the text's end; position_ then lands one past
            // it, which the loop condition tolerates.
            if (end == std::string_view::npos) end = text_.size();
            line = Trim(text_.substr(position_, end - position_));
            position_ = end + 1;
            // Blank lines count as well, so error messages match the numbering of the file itself.
            ++lineNumber_;
            if (!line.empty()) return true;
        }
        atEnd_ = true;
        line = {};
        return false;
    }

    bool Fail(const std::string& expected, std::string_view found, std::string& error) const {
        const int line = atEnd_ ? lineNumber_ + 1 : lineNumber_;
        error = fileName_ + ":" + std::to_string(line) + ": expected " + expected + ", found ";
        if (atEnd_) {
            error += "the end of the file";
        } else {
            constexpr std::size_t shown = 60;
            error += "\"" + std::string(found.substr(0, shown)) + (found.size() > shown ? "...\"" : "\"");
        }
        // The constant false lets callers report and leave in a single return statement.
        return false;
    }

    std::string_view text_;
    const std::string& fileName_;
    std::size_t position_ = 0;
    int lineNumber_ = 0;
    bool atEnd_ = false;
};

// Without a precision, to_chars writes the shortest text that reads back as the same double,
// whatever the locale; 32 characters are enough for that.
void AppendNumber(std::string& out, double value) {
    char buffer[32];
    auto [end, status] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    if (status == std::errc{}) out.append(buffer, end);
}

}  // namespace

bool ParseMeshText(std::string_view text, const std::string& fileName, MeshInfo& mesh, std::string& error) {
    // These bytes are the UTF-8 byte order mark; left in, they would make the comparison with
    // MSHX1 fail.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return MeshParser(text, fileName).Parse(mesh, error);
}

bool ReadMeshFile(const std::string& path, MeshInfo& mesh, std::string& error) {
    const std::string resolved = ResolveHostPath(path);
    std::string problem;
    const std::optional<std::string> text = ReadWholeFile(resolved, &problem);
    if (!text) {
        error = path + ": " + problem;
        return false;
    }
    return ParseMeshText(*text, path, mesh, error);
}

// The bits of the corner number choose max over min: corner 5, binary 101, is max x, min y, max z.
// With min below max on each axis, the triangles' corners are ordered so that the cross product of
// their edges points out of the box.
MeshGroupGeometry BoxGroup(const std::string& label, const VECTOR3& min, const VECTOR3& max) {
    MeshGroupGeometry box;
    box.label = label;
    for (int corner = 0; corner < 8; ++corner) {
        box.vertices.push_back(
            VECTOR3{(corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z});
    }
    // Two triangles per face; corner bit 0 is x, bit 1 y, bit 2 z.
    box.triangles = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                     {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    return box;
}

std::string MeshText(const std::vector<MeshGroupGeometry>& groups) {
    std::string out = "MSHX1\nGROUPS " + std::to_string(groups.size()) + "\n";
    for (const MeshGroupGeometry& group : groups) {
        // An absent LABEL line reads back as an empty label, so unnamed groups survive a round
        // trip.
        if (!group.label.empty()) out += "LABEL " + group.label + "\n";
        out += "GEOM " + std::to_string(group.vertices.size()) + " " + std::to_string(group.triangles.size()) + "\n";
        for (const VECTOR3& vertex : group.vertices) {
            AppendNumber(out, vertex.x);
            out += ' ';
            AppendNumber(out, vertex.y);
            out += ' ';
            AppendNumber(out, vertex.z);
            out += '\n';
        }
        for (const std::array<int, 3>& triangle : group.triangles) {
            out += std::to_string(triangle[0]) + " " + std::to_string(triangle[1]) + " " + std::to_string(triangle[2]) +
                   "\n";
        }
    }
    return out;
}

bool WriteMeshFile(const std::string& path, const std::vector<MeshGroupGeometry>& groups, std::string& error) {
    const std::string text = MeshText(groups);
    // Binary mode keeps the newlines as they are; an existing file is replaced.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = path + ": cannot be written";
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Closing comes before the check so that the handle is released even after a short write. Its
    // result counts too, because buffered data may fail only when flushed.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace sim
