#include "DisplayStream.h"

#include "padsim/DisplayText.h"

namespace padsim {

namespace {

// Where the bytes may end in the middle of a UTF-8 character: the start of
// a sequence whose continuation bytes have not all come. text.size() when
// they end on a whole character (or on bytes that are no UTF-8 at all).
std::size_t WholeUpTo(const std::string& text) {
    const std::size_t size = text.size();
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const unsigned char c = static_cast<unsigned char>(text[size - back]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    return size;
}

}  // namespace

DisplayBuffer::~DisplayBuffer() { Forward(true); }

void DisplayBuffer::Forward(bool whole) {
    const std::size_t upTo = whole ? pending_.size() : WholeUpTo(pending_);
    if (upTo == 0) return;
    target_ << sim::DisplayText(std::string_view(pending_).substr(0, upTo));
    pending_.erase(0, upTo);
}

DisplayBuffer::int_type DisplayBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending_.push_back(traits_type::to_char_type(c));
    Forward(false);
    return target_ ? c : traits_type::eof();
}

std::streamsize DisplayBuffer::xsputn(const char* text, std::streamsize count) {
    pending_.append(text, static_cast<std::size_t>(count));
    Forward(false);
    return target_ ? count : 0;
}

int DisplayBuffer::sync() {
    Forward(true);
    target_.flush();
    return target_ ? 0 : -1;
}

}  // namespace padsim
