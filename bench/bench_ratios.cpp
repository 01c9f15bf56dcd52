// Prints each benchmark's time as a multiple of its baseline's, from one Google Benchmark JSON report and a table of
// targets ([{"name", "baseline", "target"}]; a baseline may be a list of benchmarks whose times are added up, and an
// optional "scale" multiplies it, so that a run on ten times the data can be held against ten times a smaller run).
// With repetitions the median aggregate stands for a benchmark, otherwise its single run. Times on these machines are
// noisy, so a missed target is printed as "over" and is not a failure: the exit status is non-zero only when an input
// is malformed.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// A malformed input: the message names the file and the entry.
struct BadInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Target {
    std::string name;
    std::vector<std::string> baseline;
    double scale = 1;
    double target;
};

// What the report says about one benchmark.
struct Measurement {
    std::optional<double> median;  // the "median" aggregate, in nanoseconds
    std::vector<double> runs;      // single runs, in nanoseconds
    std::string error;             // set when the benchmark reported an error instead of a time
};

json ReadJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw BadInput(path + ": cannot be read");
    try {
        return json::parse(in);
    } catch (const json::parse_error& e) {
        throw BadInput(path + ": not valid JSON: " + e.what());
    }
}

double Nanoseconds(const json& entry, const std::string& where) {
    static const std::map<std::string, double> kUnits = {{"ns", 1}, {"us", 1e3}, {"ms", 1e6}, {"s", 1e9}};
    // CPU time rather than wall time: a run that was descheduled on a busy machine should not look slow.
    const json* time = entry.contains("cpu_time") ? &entry["cpu_time"] : nullptr;
    if (!time || !time->is_number()) throw BadInput(where + ": no numeric cpu_time");
    const std::string unit = entry.value("time_unit", std::string("ns"));
    auto scale = kUnits.find(unit);
    if (scale == kUnits.end()) throw BadInput(where + ": unknown time_unit \"" + unit + "\"");
    return time->get<double>() * scale->second;
}

std::string Text(const json& entry, const char* field, const std::string& where) {
    auto it = entry.find(field);
    if (it == entry.end() || !it->is_string()) throw BadInput(where + ": \"" + field + "\" must be a string");
    return it->get<std::string>();
}

std::map<std::string, Measurement> ReadResults(const std::string& path) {
    const json report = ReadJson(path);
    if (!report.is_object() || !report.contains("benchmarks") || !report["benchmarks"].is_array())
        throw BadInput(path + ": no \"benchmarks\" array");
    std::map<std::string, Measurement> results;
    size_t index = 0;
    for (const json& entry : report["benchmarks"]) {
        const std::string where = path + ": benchmarks[" + std::to_string(index++) + "]";
        if (!entry.is_object()) throw BadInput(where + ": not an object");
        try {
            const std::string name = Text(entry, "name", where);
            // Aggregates are named "<run>_median" and so on; run_name is the benchmark they summarise.
            const std::string run = entry.contains("run_name") ? Text(entry, "run_name", where) : name;
            Measurement& m = results[run];
            if (entry.value("error_occurred", false)) {
                m.error = entry.value("error_message", std::string("failed"));
                continue;
            }
            const std::string type = entry.value("run_type", std::string("iteration"));
            if (type == "aggregate") {
                if (entry.value("aggregate_name", std::string()) == "median") m.median = Nanoseconds(entry, where);
            } else {
                m.runs.push_back(Nanoseconds(entry, where));
            }
        } catch (const json::exception& e) {  // an optional field of the wrong type
            throw BadInput(where + ": " + e.what());
        }
    }
    return results;
}

std::vector<Target> ReadTargets(const std::string& path) {
    const json table = ReadJson(path);
    if (!table.is_array()) throw BadInput(path + ": must be an array of {\"name\", \"baseline\", \"target\"}");
    std::vector<Target> targets;
    size_t index = 0;
    for (const json& entry : table) {
        const std::string where = path + ": [" + std::to_string(index++) + "]";
        if (!entry.is_object()) throw BadInput(where + ": not an object");
        Target t;
        t.name = Text(entry, "name", where);
        const json* baseline = entry.contains("baseline") ? &entry["baseline"] : nullptr;
        if (baseline && baseline->is_string()) {
            t.baseline.push_back(baseline->get<std::string>());
        } else if (baseline && baseline->is_array() && !baseline->empty()) {
            for (const json& part : *baseline) {
                if (!part.is_string()) throw BadInput(where + ": every part of \"baseline\" must be a string");
                t.baseline.push_back(part.get<std::string>());
            }
        } else {
            throw BadInput(where + ": \"baseline\" must be a name or a non-empty list of names");
        }
        auto positive = [&](const char* field, bool required, double fallback) {
            const json* number = entry.contains(field) ? &entry[field] : nullptr;
            if (!number && !required) return fallback;
            if (!number || !number->is_number() || !(number->get<double>() > 0))
                throw BadInput(where + ": \"" + field + "\" must be a positive number");
            return number->get<double>();
        };
        t.scale = positive("scale", false, 1);
        t.target = positive("target", true, 0);
        targets.push_back(std::move(t));
    }
    return targets;
}

// The time standing for a benchmark, or why there is none.
std::optional<double> TimeOf(const std::map<std::string, Measurement>& results, const std::string& name,
                             std::string& why) {
    auto it = results.find(name);
    if (it == results.end()) {
        why = "missing";
        return std::nullopt;
    }
    const Measurement& m = it->second;
    if (!m.error.empty()) {
        why = "error: " + m.error;
        return std::nullopt;
    }
    if (m.median) return m.median;
    if (m.runs.empty()) {
        why = "missing";
        return std::nullopt;
    }
    // Repeated runs without aggregates: take their median ourselves.
    std::vector<double> runs = m.runs;
    std::sort(runs.begin(), runs.end());
    const size_t mid = runs.size() / 2;
    return runs.size() % 2 ? runs[mid] : (runs[mid - 1] + runs[mid]) / 2;
}

// One number as text, in a printf format: "%.2f" for ratios and targets, "%g" for a scale as the table writes it.
std::string Format(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void PrintTable(const std::vector<std::vector<std::string>>& rows) {
    std::vector<size_t> widths;
    for (const auto& row : rows)
        for (size_t i = 0; i < row.size(); ++i) {
            if (widths.size() <= i) widths.push_back(0);
            widths[i] = std::max(widths[i], row[i].size());
        }
    for (const auto& row : rows) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i) {
            line += row[i];
            if (i + 1 < row.size()) line += std::string(widths[i] - row[i].size() + 2, ' ');
        }
        std::printf("%s\n", line.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s RESULTS.json RATIOS.json\n", argv[0]);
        return 2;
    }
    try {
        const auto results = ReadResults(argv[1]);
        const auto targets = ReadTargets(argv[2]);
        std::vector<std::vector<std::string>> rows = {{"benchmark", "baseline", "ratio", "target", "ok"}};
        for (const Target& t : targets) {
            std::string baselineName, why;
            double baseline = 0;
            bool baselineComplete = true;
            for (const std::string& part : t.baseline) {
                baselineName += (baselineName.empty() ? "" : " + ") + part;
                std::optional<double> time = TimeOf(results, part, why);
                baselineComplete = baselineComplete && time.has_value();
                baseline += time.value_or(0);
            }
            if (t.scale != 1) {
                if (t.baseline.size() > 1) baselineName = "(" + baselineName + ")";
                baselineName = Format("%g", t.scale) + " x " + baselineName;
                baseline *= t.scale;
            }
            std::optional<double> measured = TimeOf(results, t.name, why);
            std::string ratio = "-", verdict = why;
            if (measured && baselineComplete && baseline > 0) {
                const double r = *measured / baseline;
                ratio = Format("%.2f", r);
                verdict = r <= t.target ? "ok" : "over";
            } else if (measured && baselineComplete) {
                verdict = "baseline took no time";
            }
            rows.push_back({t.name, baselineName, ratio, Format("%.2f", t.target), verdict});
        }
        PrintTable(rows);
    } catch (const BadInput& e) {
        std::fprintf(stderr, "bench_ratios: %s\n", e.what());
        return 1;
    }
    return 0;
}
