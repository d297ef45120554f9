#pragma once
// padsim's standard output and standard error as UTF-8 whatever bytes a
// message quotes: a name from a Windows-1252 file reaches the terminal (or
// the log a script keeps) converted as sim::DisplayText converts it, so
// that no command writes bytes that are not UTF-8, even in a message no
// one thought to convert.
//
// Unbuffered: what is written goes on at once, but for the start of a
// character whose last bytes are still to come. A forked child (a batch's
// run) thus inherits nothing to write twice.

#include <ostream>
#include <streambuf>
#include <string>

namespace padsim {

class DisplayBuffer : public std::streambuf {
public:
    explicit DisplayBuffer(std::ostream& target) : target_(target) {}
    ~DisplayBuffer() override;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    void Forward(bool whole);

    std::ostream& target_;
    std::string pending_;
};

// An ostream over a DisplayBuffer.
class DisplayStream : public std::ostream {
public:
    explicit DisplayStream(std::ostream& target) : std::ostream(nullptr), buffer_(target) { rdbuf(&buffer_); }

private:
    DisplayBuffer buffer_;
};

}  // namespace padsim
