// The demonstration program for a long run: both random timers on and sped
// up to 1 ms, two areas of three rows of three cells, and the options
// dialog opened and closed now and then, for a given number of samples (a
// sample is one timer tick: at the program's own 100 ms and 125 ms an hour
// is about 65,000). Prints the resident memory at the start, every 10,000
// samples and at the end, and fails when it grew by more than the limit
// after the first tenth of the run and the first dialog (the caches fill
// during those).
//
//   corvane_longrun SAMPLES [LIMIT_KB]
//
// The platform's pixmap cache is bounded to PixmapCacheKB here. The style
// keeps the pictures of every button it draws there, up to 10 MB by
// default, and every opened dialog's buttons are new pictures, so an
// unbounded cache would pass for growth for hours and hide any real growth
// under it. Bounded, it is full within the first dialog. What the cache
// still cannot let go of is counted apart: Qt 6.4 keeps the text key of
// every picture it drops until that same key is asked for again, and the
// style's keys name the palette of the widget drawn, which is new for every
// dialog; that is about 4 KB for every dialog opened (measured with
// heaptrack: some 18 keys and their hash entries per opening).
#include <QPixmapCache>
#include <QTimer>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "demo/untDemo.h"
#include "vcl/forms/Forms.h"

using namespace untDemo;

namespace {

long ResidentKB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long long samples = 0;
int dialogsOpened = 0;

constexpr int PixmapCacheKB = 256;
// What the pixmap cache keeps of every dialog opened (see above), with room
// to spare.
constexpr long KeptPerDialogKB = 8;

// Counts every tick of the timer before the form's own handler runs.
void CountTicks(TTimer* timer) {
    const TNotifyEvent handler = timer->OnTimer();
    timer->SetOnTimer(TNotifyEvent(std::function<void(TObject*)>([handler](TObject* sender) {
        ++samples;
        handler(sender);
    })));
}

// Opens the options dialog on the area's middle cell; the samples go on
// while it is open, and it closes after 20 ms with OK or Cancel in turn.
void OpenAndCloseOptions(TCorvane* area, bool ok) {
    TValueRow* row = area->Rows(1);
    TValueCell* cell = row->Cells(1);
    Mouse.SetCursorPos(cell->ClientToScreen(Point(cell->Width() / 2, cell->Height() / 2)));
    area->GetRowCell();
    QTimer::singleShot(20, [area, ok] {
        for (int i = 0; i < area->ComponentCount(); ++i)
            if (auto* dialog = dynamic_cast<TfrmValueOptions*>(area->Components(i))) {
                ++dialogsOpened;
                dialog->SetModalResult(ok ? mrOk : mrCancel);
            }
    });
    area->Options(area);
}

// Under AddressSanitizer freed memory waits in its quarantine, so resident
// memory tells nothing about growth there: that build looks for sanitizer
// reports and leaks, and the plain build checks the growth.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool MemoryGrowthIsMeaningful = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool MemoryGrowthIsMeaningful = false;
#else
constexpr bool MemoryGrowthIsMeaningful = true;
#endif
#else
constexpr bool MemoryGrowthIsMeaningful = true;
#endif

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: corvane_longrun SAMPLES [LIMIT_KB]\n");
        return 2;
    }
    const long long total = std::atoll(argv[1]);
    const long limitKB = argc >= 3 ? std::atol(argv[2]) : 1024;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string settings = ChangeFileExt(ExecutablePath(), ".ini");
    std::remove(settings.c_str());

    Application->Initialize();
    QPixmapCache::setCacheLimit(PixmapCacheKB);
    Application->CreateForm(Form1);
    Form1->Show();
    Form1->SetBounds(0, 0, 800, 600);
    Form1->btnDataClick(Form1);
    Form1->btn1Click(Form1);
    Form1->btn2Click(Form1);
    for (TCorvane* area : {Form1->Area1(), Form1->Area2()})
        for (int c = 0; c < 9; ++c) area->AddCellAt(c / 3, 1 + c % 2);
    CountTicks(Form1->Timer1);
    CountTicks(Form1->Timer2);
    Form1->Timer1->SetInterval(1);
    Form1->Timer2->SetInterval(1);
    Form1->btnRandomClick(Form1);
    Application->ProcessMessages();

    std::printf("samples %lld rss %ld KB\n", samples, ResidentKB());
    long long nextReport = 10000;
    long long nextDialog = 2000;
    const long long warmUp = total / 10;
    long warmRss = -1;
    int warmDialogs = 0;
    bool ok = true;
    while (samples < total) {
        Application->ProcessMessages();
        // The first dialog builds what every later one reuses (its form's
        // description read, the style's first pictures): the baseline is
        // taken after it too.
        if (warmRss < 0 && samples >= warmUp && dialogsOpened > 0) {
            warmRss = ResidentKB();
            warmDialogs = dialogsOpened;
        }
        if (samples >= nextDialog) {
            OpenAndCloseOptions(nextDialog / 2000 % 2 ? Form1->Area1() : Form1->Area2(), ok);
            ok = !ok;
            nextDialog += 2000;
        }
        if (samples >= nextReport) {
            std::printf("samples %lld rss %ld KB\n", samples, ResidentKB());
            std::fflush(stdout);
            nextReport += 10000;
        }
        usleep(200);
    }
    const long endRss = ResidentKB();
    const long keptKB = KeptPerDialogKB * (dialogsOpened - warmDialogs);
    std::printf("samples %lld rss %ld KB (growth after the first tenth: %ld KB), options dialog opened %d times\n",
                samples, endRss, endRss - warmRss, dialogsOpened);
    Form1->btnRandomClick(Form1);
    Application->Finalize();
    std::remove(settings.c_str());
    if (dialogsOpened < total / 2000) {
        std::fprintf(stderr, "the options dialog opened %d times, not %lld\n", dialogsOpened, total / 2000);
        return 1;
    }
    if (MemoryGrowthIsMeaningful && endRss - warmRss > limitKB + keptKB) {
        std::fprintf(stderr, "resident memory grew by %ld KB, more than %ld KB and %ld KB for the %d dialogs\n",
                     endRss - warmRss, limitKB, keptKB, dialogsOpened - warmDialogs);
        return 1;
    }
    return 0;
}
