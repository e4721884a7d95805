// IGES 5.2 writer: the selected model as ruled surfaces.
//
// Every facet becomes two LINE entities (type 110) from its first vertex to its second and to
// its third, and one RULED surface (type 118, form 0) between them. Positions go out as stored;
// normals are not written; the Global section declares millimetres.
//
// The file is a sequence of 80-column records, each followed by CR LF. Columns 1-72 hold the
// content, column 73 the section letter, columns 74-80 the sequence number within the section.
// For a model of n facets:
//   Start      1 record   "Zemri V2"
//   Global     3 records  parameters 1-24 (file name, time of writing, units ...), ";" after 24
//   Directory  6n records two per entity: the 2n lines (line A of facet 0, line B of facet 0,
//                         ...), then the n surfaces; line k points to parameter record 2k+1,
//                         the surface of facet i to 4n+i+1, and starts at sequence 4n+2i+1
//   Parameter  5n records "%-64s%8dP%7d": parameter text, directory pointer, sequence number;
//                         a line takes two records ("110,x,y,z," and "    x,y,z;"), a surface
//                         one ("118,<line A>,<line B>,0,0,0,0;")
//   Terminate  1 record   the record count of each section
// Numbers are the float widened to double as the C conversion %E prints it in the "C" locale.
// Sequence numbers have at most seven digits, which bounds a file to 1,666,499 facets.
#include "model/c_number_text.h"
#include "model/file_output.h"
#include "model/model_set.h"
#include "model/narrow_path.h"
#include "model/file_progress.h"

#include <cmath>
#include <cstring>
#include <ctime>
#include <string_view>

namespace {

constexpr std::u16string_view kTooManyFacetsMessage = u"ファセット数が多過ぎて保存できません。\n   [IGESフォーマットで表現できません]";
constexpr std::u16string_view kCannotWriteMessage = u"Igesファイルの書き込みに失敗しました。";

// Most directory records (6 per facet) a file may hold, keeping sequence numbers within seven columns.
constexpr int64_t kMaxDirectoryRecords = 9998999;
// The narrow path and name each fit 511 bytes.
constexpr size_t kMaxNarrowBytes = 511;
// Names of this many bytes or more are not written into the Global section.
constexpr size_t kMaxNameBytes = 49;

constexpr size_t kContentColumns = 72;
constexpr size_t kParameterTextColumns = 64;
constexpr size_t kRecordBytes = 82; // 80 columns, CR, LF
constexpr int kExponentDecimals = 6;

constexpr std::string_view kStartText = "Zemri V2";
constexpr std::string_view kGlobalPrefix = "1H,,1H;,4HNONE,";
constexpr std::string_view kGlobalBlankName = "1H ,";
constexpr std::string_view kGlobal2 = "21HZemri V2 version 2.00,8HIGES 5.2,32,38,6,308,15,4HNONE,1.0,";
constexpr std::string_view kGlobal3Prefix = "2,2HMM,8,1.0,13H";
constexpr std::string_view kGlobal3Suffix = ",0.0001,10000.0,4HNONE,4HNONE,10,0;";
constexpr char kTimeFormat[] = "%y%m%d.%H%M%S";
constexpr size_t kTimeTextLength = 13;

// Directory records; the parameter pointer (eight columns) follows the type in the first.
constexpr std::string_view kLineDirectory1Type = "     110";
constexpr std::string_view kLineDirectory1Rest = "       0       1       1       0       0       000010000";
constexpr std::string_view kLineDirectory2 = "     110       1       0       2       0                    LINE        ";
constexpr std::string_view kSurfaceDirectory1Type = "     118";
constexpr std::string_view kSurfaceDirectory1Rest = "       0       1       1       0       0       000000000";
constexpr std::string_view kSurfaceDirectory2 = "     118       1       0       1       0                   RULED        ";

// Whether every vertex position of the n facets (18 floats each) is a finite number; the normals
// are not written and not looked at.
bool positions_are_finite(const float* facets, int64_t n)
{
    for (int64_t i = 0; i < n; ++i) {
        const float* facet = facets + i * kFloatsPerFacet;
        for (const int first : {0, 6, 12}) {
            for (int axis = 0; axis < 3; ++axis) {
                if (!std::isfinite(facet[first + axis]))
                    return false;
            }
        }
    }
    return true;
}

char* put_blanks_to(char* out, const char* record_start, size_t column_count)
{
    const size_t used = static_cast<size_t>(out - record_start);
    if (used < column_count) {
        std::memset(out, ' ', column_count - used);
        out += column_count - used;
    }
    return out;
}

// Writes one record whose columns 1-72 were filled from `record` up to `end`: blanks to column
// 72, the section letter, the sequence number and the line end.
void finish_record(FileOutput& output, char* record, char* end, char section, int64_t sequence)
{
    end = put_blanks_to(end, record, kContentColumns);
    *end++ = section;
    end = put_integer_right(end, sequence, 7);
    *end++ = '\r';
    *end++ = '\n';
    output.commit(end);
}

void put_text_record(FileOutput& output, std::string_view text, char section, int64_t sequence)
{
    char* record = output.reserve(kRecordBytes);
    finish_record(output, record, put_text(record, text), section, sequence);
}

// "x,y,z" of a position, each as %E.
char* put_point(char* out, const float* position)
{
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            *out++ = ',';
        }
        out = put_exponent(out, position[k], kExponentDecimals, true);
    }
    return out;
}

// A parameter record: text in columns 1-64, the directory pointer in 65-72.
char* begin_parameter_record(FileOutput& output)
{
    return output.reserve(kRecordBytes);
}

void finish_parameter_record(FileOutput& output, char* record, char* end, int64_t directory_pointer, int64_t sequence)
{
    end = put_blanks_to(end, record, kParameterTextColumns);
    end = put_integer_right(end, directory_pointer, 8);
    finish_record(output, record, end, 'P', sequence);
}

// The two parameter records of a line from `from` to `to`.
void put_line_parameters(FileOutput& output, const float* from, const float* to, int64_t directory_pointer,
                         int64_t sequence)
{
    char* record = begin_parameter_record(output);
    char* end = put_text(record, "110,");
    end = put_point(end, from);
    *end++ = ',';
    finish_parameter_record(output, record, end, directory_pointer, sequence);

    record = begin_parameter_record(output);
    end = put_text(record, "    ");
    end = put_point(end, to);
    *end++ = ';';
    finish_parameter_record(output, record, end, directory_pointer, sequence + 1);
}

void put_surface_parameters(FileOutput& output, int64_t line_a, int64_t line_b, int64_t directory_pointer,
                            int64_t sequence)
{
    char* record = begin_parameter_record(output);
    char* end = put_text(record, "118,");
    end = put_integer(end, line_a);
    *end++ = ',';
    end = put_integer(end, line_b);
    end = put_text(end, ",0,0,0,0;");
    finish_parameter_record(output, record, end, directory_pointer, sequence);
}

void put_directory_pair(FileOutput& output, std::string_view type, std::string_view rest, std::string_view second,
                        int64_t parameter_pointer, int64_t sequence)
{
    char* record = output.reserve(kRecordBytes);
    char* end = put_text(record, type);
    end = put_integer_right(end, parameter_pointer, 8);
    end = put_text(end, rest);
    finish_record(output, record, end, 'D', sequence);
    put_text_record(output, second, 'D', sequence + 1);
}

// The time of writing as local time "yymmdd.hhmmss"; empty when the time cannot be converted.
std::string time_text(int64_t time)
{
    const std::time_t seconds = static_cast<std::time_t>(time);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return {};
    }
    char text[32];
    const size_t length = std::strftime(text, sizeof text, kTimeFormat, &local);
    if (length != kTimeTextLength) {
        return {};
    }
    return std::string(text, length);
}

// Global parameter 4: the file name as a Hollerith string when it is short printable ASCII
// (anything else could not be read back byte for byte or would break the fixed columns).
bool name_fits_global_section(std::string_view name)
{
    if (name.size() > kMaxNameBytes) {
        return false;
    }
    for (char c : name) {
        if (c < 0x20 || c > 0x7E) {
            return false;
        }
    }
    return true;
}

void put_global_section(FileOutput& output, std::string_view name, std::string_view time)
{
    char* record = output.reserve(kRecordBytes);
    char* end = put_text(record, kGlobalPrefix);
    if (name_fits_global_section(name)) {
        end = put_integer(end, static_cast<int64_t>(name.size()));
        *end++ = 'H';
        end = put_text(end, name);
        *end++ = ',';
    } else {
        end = put_text(end, kGlobalBlankName);
    }
    finish_record(output, record, end, 'G', 1);

    put_text_record(output, kGlobal2, 'G', 2);

    record = output.reserve(kRecordBytes);
    end = put_text(record, kGlobal3Prefix);
    end = put_text(end, time);
    end = put_text(end, kGlobal3Suffix);
    finish_record(output, record, end, 'G', 3);
}

void put_terminate_record(FileOutput& output, int64_t directory_records, int64_t parameter_records)
{
    char* record = output.reserve(kRecordBytes);
    char* end = put_text(record, "S      1G      3D");
    end = put_integer_right(end, directory_records, 7);
    *end++ = 'P';
    end = put_integer_right(end, parameter_records, 7);
    finish_record(output, record, end, 'T', 1);
}

} // namespace

bool ModelSet::write_iges(std::u16string path, std::u16string name, int64_t time)
{
    const int64_t n = model_facet_count[selected_model];
    if (6 * n > kMaxDirectoryRecords) {
        ui->show_message(kTooManyFacetsMessage);
        return false;
    }
    const float* facets = vertices.data() + first_facet(selected_model) * kFloatsPerFacet;
    // "NAN" or "INF" in a parameter makes the file invalid: such a model is not written at all.
    if (!positions_are_finite(facets, n)) {
        ui->show_message(kCannotWriteMessage);
        return false;
    }
    const std::optional<std::string> narrow = narrow_path(path, kMaxNarrowBytes);
    if (!narrow) {
        return false;
    }
    FileOutput output;
    if (!output.open(*narrow)) {
        ui->show_message(kCannotWriteMessage);
        return false;
    }
    // work items: one per line, per surface's directory entry, per facet's lines, per surface's parameters
    SaveProgress progress(*ui, n, 5 * n);

    put_text_record(output, kStartText, 'S', 1);
    const std::string time_of_writing = time_text(time);
    const std::optional<std::string> narrow_name = narrow_path(name, kMaxNarrowBytes);
    if (time_of_writing.empty() || !narrow_name) {
        return false; // the partial file is removed with `output`
    }
    put_global_section(output, *narrow_name, time_of_writing);

    // directory entries of the lines, then of the surfaces
    for (int64_t k = 0; k < 2 * n && !output.failed(); ++k) {
        progress.before_item(k);
        put_directory_pair(output, kLineDirectory1Type, kLineDirectory1Rest, kLineDirectory2, 2 * k + 1, 2 * k + 1);
    }
    for (int64_t i = 0; i < n && !output.failed(); ++i) {
        progress.before_item(i, 2 * n);
        put_directory_pair(output, kSurfaceDirectory1Type, kSurfaceDirectory1Rest, kSurfaceDirectory2, 4 * n + i + 1,
                           4 * n + 2 * i + 1);
    }
    // parameter data of the lines, then of the surfaces
    for (int64_t i = 0; i < n && !output.failed(); ++i) {
        progress.before_item(i, 3 * n);
        const float* facet = facets + i * kFloatsPerFacet;
        put_line_parameters(output, facet, facet + 6, 4 * i + 1, 4 * i + 1);
        put_line_parameters(output, facet, facet + 12, 4 * i + 3, 4 * i + 3);
    }
    for (int64_t i = 0; i < n && !output.failed(); ++i) {
        progress.before_item(i, 4 * n);
        put_surface_parameters(output, 4 * i + 1, 4 * i + 3, 4 * n + 2 * i + 1, 4 * n + i + 1);
    }
    put_terminate_record(output, 6 * n, 5 * n);
    progress.close();
    return output.finish();
}
