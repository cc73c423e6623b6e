/*
 * Supplies the default private key and salt table that go into the check of every signed profile
 * value. ProtectedSettingsStore copies them into its own state when that is first used, and later
 * changes of secrets replace only the copy, never this object.
 */
#include "core/ProtectedSettingsStore.h"

namespace Veldane::Core {

// The built-in signing secrets. Changing them makes every stored profile read as defaults, so
// they stay as they are; deployments that want their own set VELDANE_PROFILE_SECRETS.
const ProfileSecrets& ProfileSecrets::BuiltIn() {
    // The position of a salt matters as much as its text, because each signed value stores the
    // index of its salt. With a new salt put in front, a value stored with index 5 would be
    // checked against the former entry 4 and read as its default. Sorting the table or removing an
    // entry does the same to the values it moves. This set is not passed through Valid here, so an
    // edit has to keep its rules by hand: a key that is not empty, at least one salt, and salts of
    // a-z and 0-9 only.
    static const ProfileSecrets secrets{
        "NGyl6fvq=qNh!LWKal1Ql2",
        {
            "yr7q149wkx7j", "4b2ncrrz", "pkyqy3k0v08i8zqoz", "jraoixwa9iwlvl6p", "sewja8xg4ekm3egr", "p7y9v",
            "v5fhtjmimarb", "pbp3tn", "l675s2z", "d1on3sdi2zjh1k", "y9ii6apwjp21nzb", "omgox5", "f213alnfju4",
            "jjpgzv4dzo67amdr", "oujvowmhhvc6ti", "tkmnj6mkbxxai5", "lua271itc9hbtzo6", "6ts6n278gh", "o2k7vvsqre",
            "17x1mugz0m", "jptvrgtnwm9e7", "0h0usaixbz4uvy", "apmbovf", "6x3y6qwu8pv", "0sec5jtppde",
            "w47o0v3xh3xz4ww", "v1vglupfw22zjwqm", "givbkl2", "n8oqqj05p960", "makvq8fz3jy1xul", "maopufsxf3z4oep",
            "lvgezn9", "z5b2ld30m", "9wi4of4rsx", "g92uio1bho", "a7idp6uwbg55ga", "p7o5x11lztig9hv", "u56wv",
            "1rtk8l91um", "qsrpmr8sxqekyq", "9anuyw127jirmi0q", "gs5pm", "vvqqn0yfyq9gwoxqr", "0zeltq4q83jo",
            "ma5b4nudltzzmg6", "44ikxalks619af7r", "horst5xg74gxapw", "dl804cylzy", "gip2rc", "zugiopc9o", "aggxy",
            "e8pacwksqqdwv5", "uq3d00ufwbp", "8enl8z", "c01h8hwyicp", "fiuo5", "aqq4xeokcdxn88y",
            "2psgp21je9i1ea2d", "uojo7vspv0", "ax875butn70", "uocytl", "rnbgch98rh", "8w5bkq2jnpe",
            "tqz0e679ne9we6z", "nhuwr", "lag32p7", "hzv8bw", "8xh4itwe1", "a33izcla7c0d3h23", "5bqhkpnn78jkp74",
            "j4e34fkbwrj", "anrirrw6a7barhune", "cpcqvchkxiavdjr1e", "wz0usznfi8d", "iry8dumi6ofjz",
            "2c8hrxdp03xx8v", "rby3xy9ocnx3s8", "m1sgk2tuuf53", "w73xd3bvcye", "u491omh6i1b9", "kmi63", "sx7ab23h",
            "t0n2qkhn66zfy7ey", "rbpp1zw61vvt8n", "53zyetqvf8x", "cjc6axomj535", "ul8nuvq5ix42a",
            "b29n4qffm86ff2yf", "0kskl7yemh6dmwvx", "m8lokv", "lfw3zo0a", "axj4n8v0cyam", "d2bei3i4hcpz",
            "p09o7qi", "dbwkt53sczes", "felw1ts58x", "kevw1hl7gqkz", "apxyvpwhkj3qm1", "8z25js7jldyam3ehf",
            "zpvdx7s7jjfv", "56xarlpibav", "i9ug4", "hdjm25ne0m", "7m5jfi", "in4k9m2dab9nvy8", "unmj6lcs7b",
            "asra94", "kkdbn0s14w", "tnctifn", "zex55", "7c9jqgwmh4ics7dyd", "p0gi9yh", "k8f03", "3769bz2",
            "na31b", "vb9c0dnfbc", "8jwh26ktk7mp8kc", "na2ag8ykir", "2ucb2yp", "x5m24771p5ku3", "wsxn8x3fbvoaf1",
            "gmsurhstu", "oklkyf220442z", "9jnx2b67q43", "h02sb7cijcanyb", "fludozn1kmrlkhm5", "0m8g0xwnu5ppy46",
            "2m2wfvh", "yrobnyt2t9m2tf", "um18nmj0sqpmuga", "ivbcg9vzlmrnbu6", "3aoakp86kss89bd", "tuef7jwxnzs4",
            "1yvzv", "2nllcwzvxyk0y", "swzm9h", "ccrp89jf5au", "w2bqr01ihlsl3", "bq17ak1bv", "xli0blr6s",
            "qgyljhni1y7y", "ywgcrye9xeli1mp", "02qg16fmhkmy7b",
        }};
    // Built once, on the first call, so the reference stays good until the program ends.
    return secrets;
}

}  // namespace Veldane::Core
