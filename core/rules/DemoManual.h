#pragma once

#include <vector>

namespace cadv {

// A page of the demo manual: its subject (TUTORIAL.ASSUNTO, exactly as the
// controls name it) and its text, UTF-8 with "\n" line ends.
struct DemoManualPage {
    const char *subject;
    const char *text;
};

// One short page, for the counter clerk, per help subject of the window.
const std::vector<DemoManualPage> &demoManualPages();

} // namespace cadv
