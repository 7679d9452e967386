#pragma once

// The menu-requirement editor opened on the small kitchen's day menu, without stock keeping
// unless a test switches it on.
#include "requirementfixture.h"

#include "menureq/frmhpos.h"
#include "menureq/requirementdraft.h"
#include "settings/appsettings.h"

#include <QAction>

#include <memory>

class EditorTest : public RequirementKitchen {
protected:
    void SetUp() override {
        RequirementKitchen::SetUp();
        settings::SaveSetting(settings::SectionUser, QStringLiteral("ParamMT_BN"),
                              QStringLiteral("0"));
        db().execute(QStringLiteral("UPDATE INF SET VestSkl=0"));
    }
    void stockKeeping() { db().execute(QStringLiteral("UPDATE INF SET VestSkl=-1")); }
    std::unique_ptr<menureq::frmHPos> open(std::int64_t saved = 0) {
        core::OpenRequest r(core::WindowMode::RequirementEditor);
        r.RequirementDayMenuId = dayMenu;
        r.RecordId = saved;
        r.WorkingRequirementId = saved ? menureq::OpenSavedRequirement(db(), dayMenu, saved)
                                       : menureq::BuildRequirementFromDayMenu(db(), dayMenu);
        return std::make_unique<menureq::frmHPos>(r);
    }
    template <class T> T* child(QWidget* w, const char* name) {
        return w->findChild<T*>(QLatin1String(name));
    }
    QAction* action(menureq::frmHPos* w, const char* key) {
        return w->findChild<QAction*>(QLatin1String(key));
    }
    // Closes the window as its close box does; answers whether it closed.
    bool closeBox(menureq::frmHPos* w) { return w->close(); }
};
