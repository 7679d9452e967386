#include "assistantwindow.h"

#include "desktopopener.h"
#include "globals.h"
#include "prompt/prompt.h"
#include "settings/appsettings.h"
#include "vb/vb.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace core {

const std::vector<AssistantLink>& AssistantLinks() {
    static const std::vector<AssistantLink> links = {
        {"АнализПланаМенюПродуктыИБлюда", "mnuAnProdCard_Click"},
        {"РуководствоПользователя", "mnuHelpManual_Click"},
        {"АнализПовтораБлюд", "mnuPMPovtor_Click"},
        {"ОтчетПоДетодням", "mnuOtchDetodni_Click"},
        {"Инвентаризация", "mnuInVed_Click"},
        {"ДокументыХАССП", "keyHass_Click"},
        {"СправочникКалорийности", "mnuRaspred_Click"},
        {"ОстаткиНаДату", "mnuStr_Click"},
        {"АнализКалорийности", "mnuAnKall_Click"},
        {"СправочникСезонныеПроцентыПотерь", "mnuSSezon_Click"},
        {"СправочникСуммарныеОбъемыБлюд", nullptr},
        {"Отделения", nullptr},
        {"СправочникРаспределенияКалорийности", "mnuRaspred_Click"},
        {"СервисПараметрыАвтозаказа", "mnuAvtPrich_Click"},
        {"СервисПараметры", "mnuToolsOptions_Click"},
        {"БлюдаДиеты", "mnuDiet_Click"},
        {"СоздатьБазуДанных", "mnuFileCr_Click"},
        {"СправочникУчреждение", "mnuUchr_Click"},
        {"СправочникПриемыПищи", "mnuEating_Click"},
        {"СправочникТипыДовольствующихся", "mnuTEating_Click"},
        {"СправочникНормыПитания", "mnuNorms_Click"},
        {"СправочникФизиологическиеНормы", "mnuFnorms_Click"},
        {"СправочникВалюты", "mnuVal_Click"},
        {"СправочникФикс", "mnuFPLS_Click"},
        {"СправочникГруппыПродуктов", "mnuPGroup_Click"},
        {"СправочникЕдиницыИзмерения", "mnuEdIzmer_Click"},
        {"Накладная", "mnuNaklSkl_Click"},
        {"СправочникВитаминыМинералы", "mnuVitamin_Click"},
        {"СправочникПродукты", "mnuProducts1_Click"},
        {"СправочникСодержаниеВитаминовМинералов", "mnuVitaKol_Click"},
        {"СправочникЗамена", "mnuReplace_Click"},
        {"СправочникКатегорииБлюд", "mnuTMeal_Click"},
        {"СправочникВидыКулинарнойОбработки", "mnuCType_Click"},
        {"СправочникТехнологическиеКарты", "mnuCards2_Click"},
        {"СправочникВыходы", "mnuOutput_Click"},
        {"СправочникРецептуры", "mnuRecipes_Click"},
        {"СправочникТипыМеню", "mnuTypeMenu_Click"},
        {"СправочникПлановыеДни", "mnuDays_Click"},
        {"СправочникСклады", "mnuStorage1_Click"},
        {"СправочникПоставщики", "mnuSupplier1_Click"},
        {"СправочникРецептурники", "mnuReceptur_Click"},
        {"СправочникПланМеню", "mnuPlan_Click"},
        {"АнализПланаМеню", "mnuPM_Click"},
        {"СправочникМенюНаДень", "mnuDayMenu_Click"},
        {"МенюТребование", "mnuDayMenu_Click"},
        {"Заказы", "mnuOrder_Click"},
        {"Приходы", "mnuReceip_Click"},
        {"Расходы", "mnuExpense_Click"},
        {"Списание", "mnuSpisanie_Click"},
        {"СправочникОстатки", "mnuOstatok_Click"},
        {"БракеражПродукции", "mnuBrakeragGP_Click"},
        {"ЖурналВитаминизации", "mnuRVitamin_Click"},
        {"ВедомостьРациона", "mnuVedKon_Click"},
        {"ВедомостьРациона1", "mnuVedKon1_Click"},
        {"СправочникБлюда", "mnuCards1_Click"},
        {"АнСебестоим", "mnuAnDD_Click"},
        {"Брутто", "mnuSostav1_Click"},
        {"Нетто", "mnuSostav_Click"},
        {"БракеражПродуктов", "mnuBrakerajProd_Click"},
        {"ОСВедомость", "mnuObr1_Click"},
        {"ВедомостьОстатков", "mnuVedost_Click"},
        {"НакопительнаяПрихода", "mnuVed3_Click"},
        {"НакопительнаяПриходаНарастающая", "mnuVed2_Click"},
        {"НакопительнаяРасхода", "mnuVed1_Click"},
        {"НакопительнаяРасходаНарастающая", "mnuVed_Click"},
        {"ЖурналУчета", "mnuJur_Click"},
    };
    return links;
}

namespace {

constexpr int MinimumTwips = 400;

int setting(const char* key, int defaultValue) {
    const QString text = settings::GetSetting(settings::SectionSettings, QString::fromLatin1(key),
                                              QString::number(defaultValue));
    return static_cast<int>(vb::Val(text));
}

void store(const char* key, int value) {
    settings::SaveSetting(settings::SectionSettings, QString::fromLatin1(key),
                          QString::number(value));
}

int toTwips(int pixels, int dpi) {
    return pixels * 1440 / dpi;
}

int toPixels(int twips, int dpi) {
    return twips * dpi / 1440;
}

// The last component of an address: what follows its last "/" or "\".
QString lastComponent(const QUrl& target) {
    const QString text = QUrl::fromPercentEncoding(target.toEncoded());
    const qsizetype cut =
        std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    return text.mid(cut + 1);
}

} // namespace

BrowserPlacement ReadBrowserPlacement(const QSize& client) {
    BrowserPlacement p;
    p.state = setting("BrowserState", 0);
    if (p.state == 1)
        p.state = 0;
    int left = setting("BrowserLeft", 0);
    if (left < 0 || left > client.width() - MinimumTwips)
        left = 0;
    int top = setting("BrowserTop", 0);
    if (top < 0 || top > client.height() - MinimumTwips)
        top = 0;
    int width = setting("BrowserWidth", 11000);
    if (width > client.width() || width < MinimumTwips)
        width = client.width() - MinimumTwips;
    int height = setting("BrowserHeight", 6500);
    if (height > client.height() || height < MinimumTwips)
        height = client.height() - MinimumTwips;
    p.twips = QRect(left, top, width, height);
    return p;
}

frmBrowser::frmBrowser(HandlerRunner runHandler, const QSize& clientTwips, QWidget* parent)
    : QWidget(parent), m_runHandler(std::move(runHandler)) {
    setObjectName(QStringLiteral("frmBrowser"));
    setWindowTitle(QStringLiteral("Ваш Помощник"));
    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setOpenLinks(false);
    Check1 = new QCheckBox(QStringLiteral("Открывать Помощник при запуске программы"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(WebBrowser1, 1);
    layout->addWidget(Check1);
    connect(WebBrowser1, &QTextBrowser::anchorClicked, this, [this](const QUrl& target) {
        if (!BeforeNavigate(target))
            follow(target);
    });
    Form_Load(clientTwips);
    connect(Check1, &QCheckBox::clicked, this, &frmBrowser::Check1_Click);
}

void frmBrowser::Form_Load(const QSize& clientTwips) {
    m_placement = ReadBrowserPlacement(clientTwips);
    StartPageLoaded = false;
    const QString page = globals().AssistantPath;
    if (!QFileInfo(page).isFile())
        return;
    const QUrl start = QUrl::fromLocalFile(page);
    if (!BeforeNavigate(start))
        WebBrowser1->setSource(start);
    if (WebBrowser1->document()->isEmpty())
        return;
    QString help = settings::GetSetting(settings::SectionUser, QStringLiteral("IsOurHelp"));
    if (help.isEmpty()) {
        help = QStringLiteral("1");
        settings::SaveSetting(settings::SectionUser, QStringLiteral("IsOurHelp"), help);
    }
    Check1->setChecked(vb::Val(help) == 1);
    m_loaded = true;
}

QWidget* frmBrowser::frameWindow() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sub;
    return this;
}

void frmBrowser::applyPlacement() {
    QWidget* window = frameWindow();
    const int dx = logicalDpiX();
    const int dy = logicalDpiY();
    const QRect& t = m_placement.twips;
    window->setGeometry(toPixels(t.left(), dx), toPixels(t.top(), dy), toPixels(t.width(), dx),
                        toPixels(t.height(), dy));
    if (m_placement.state == 2)
        window->showMaximized();
}

bool frmBrowser::BeforeNavigate(const QUrl& target) {
    const QString keyword = lastComponent(target);
    if (keyword == QFileInfo(globals().AssistantPath).fileName()) {
        const bool cancel = StartPageLoaded;
        StartPageLoaded = true;
        return cancel;
    }
    for (const AssistantLink& link : AssistantLinks()) {
        if (keyword != QString::fromUtf8(link.keyword))
            continue;
        if (link.handler && m_runHandler)
            m_runHandler(QString::fromLatin1(link.handler));
        return true;
    }
    if (keyword == QStringLiteral("Ссылка") || keyword == QStringLiteral("ссылка")) {
        prompt::information(QStringLiteral("Вы нажали на ссылку. С помощью других ссылок можно "
                                           "открывать справочники программы и другие "
                                           "возможности. Спасибо за работу в программе \"") +
                            ApplicationTitle() + QStringLiteral("\"."));
        return true;
    }
    return false;
}

// A local page opens in place; anything else in the desktop's own program.
void frmBrowser::follow(const QUrl& target) {
    const QUrl resolved = WebBrowser1->source().resolved(target);
    if (resolved.isLocalFile()) {
        const QString suffix = QFileInfo(resolved.toLocalFile()).suffix().toLower();
        if (suffix.startsWith(QLatin1String("htm")) || suffix == QLatin1String("txt")) {
            WebBrowser1->setSource(resolved);
            return;
        }
    }
    OpenUrlInDesktop(resolved, nullptr);
}

void frmBrowser::Check1_Click() {
    if (!Check1->isChecked())
        prompt::information(QStringLiteral(
            "При снятой галочке окно \"Ваш Помощник\" не будет отображаться при запуске "
            "программы. В случае необходимости Вы всегда сможете его открыть с помощью кнопки на "
            "панели инструментов \"Ваш Помощник\", либо через меню Справка - Ваш Помощник."));
    settings::SaveSetting(settings::SectionUser, QStringLiteral("IsOurHelp"),
                          Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void frmBrowser::closeEvent(QCloseEvent* event) {
    QWidget* window = frameWindow();
    const int state = window->isMinimized() ? 1 : window->isMaximized() ? 2 : 0;
    if (state != 1) {
        const QRect g = window->isMaximized() ? window->normalGeometry() : window->geometry();
        const int dx = logicalDpiX();
        const int dy = logicalDpiY();
        store("BrowserLeft", toTwips(g.left(), dx));
        store("BrowserTop", toTwips(g.top(), dy));
        store("BrowserWidth", toTwips(g.width(), dx));
        store("BrowserHeight", toTwips(g.height(), dy));
    }
    store("BrowserState", state);
    QWidget::closeEvent(event);
}

} // namespace core
