// The fatal graphics-device path: the message with OK, then every renderer object released, then
// the end of the process with exit code 1. Also the view's trace helper.
#include "view/zemri_view.h"

void CZemriView::fatal(std::u16string_view text)
{
    ui->show_message(text);
    clear_all();
    exit_process(1);
}

void CZemriView::trace(TraceArrow arrow, std::u16string_view step, std::u16string_view name,
                       std::u16string_view description) const
{
    if (!debug_switch)
        return;
    write_trace(true, arrow, trace_body(step, name, description));
}
