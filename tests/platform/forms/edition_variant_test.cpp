#include "support/DeskTest.h"

#include "billing/FRMDA.h"
#include "common/FormNames.h"
#include "platform/forms/VbForm.h"

using namespace kesta;
using namespace kesta::test;

namespace {

// A stand-in for an older edition's own version of a form, under the form's name.
class OlderVariant : public VbForm {
public:
    OlderVariant() : VbForm(forms::FRMDA, Kind::TopLevel), builtFor(edition()) {}
    Edition builtFor;  // the edition the form saw while it was being built
};

class OlderEditionForms : public DeskTest {
protected:
    Edition edition() const override { return Edition::Sms; }
};

}  // namespace

TEST_F(OlderEditionForms, TheRegistryOpensTheRunningEditionsVariantOfAForm)
{
    // Every form of the program is there in both editions, under the same names.
    const QStringList older = Forms().registeredForms();
    Forms().setEdition(Edition::Barcode);
    EXPECT_EQ(Forms().registeredForms(), older);
    EXPECT_TRUE(older.contains(forms::FRMDA));
    Forms().setEdition(Edition::Sms);

    Forms().add(forms::FRMDA, Edition::Sms, [] { return new OlderVariant; });
    VbForm* shown = Forms().show(forms::FRMDA);
    auto* variant = dynamic_cast<OlderVariant*>(shown);
    ASSERT_TRUE(variant) << "the older edition opened the shared form, not its variant";
    EXPECT_EQ(variant->formName(), forms::FRMDA);
    EXPECT_EQ(variant->builtFor, Edition::Sms);
    EXPECT_EQ(Forms().form(forms::FRMDA), shown);
    Forms().unload(forms::FRMDA);

    // The newer edition keeps the shared form: the variant belongs to the older one only.
    Forms().setEdition(Edition::Barcode);
    auto* shared = qobject_cast<FRMDA*>(Forms().show(forms::FRMDA));
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->edition(), Edition::Barcode);
}
