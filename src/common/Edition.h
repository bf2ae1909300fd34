#pragma once
// The two programs built from this code base. main() names the edition once; the code that
// differs between them is given it as a value (a parameter, an options field, or the form's
// own edition()), and a form that differs as a whole is registered as a variant for its
// edition under the form's one name (see platform/forms/VbForm.h).
namespace kesta {

enum class Edition {
    Barcode,  // kesta_barcode, the newer edition
    Sms,      // kesta_sms, the older edition
};

}  // namespace kesta
