import type { LocaleCode } from "./locales";
import type { TranslationMap } from "./translate";
import { af } from "./table/af";
import { am } from "./table/am";
import { ar } from "./table/ar";
import { bg } from "./table/bg";
import { bn } from "./table/bn";
import { ca } from "./table/ca";
import { cs } from "./table/cs";
import { da } from "./table/da";
import { de } from "./table/de";
import { el } from "./table/el";
import { en } from "./table/en";
import { es } from "./table/es";
import { eu } from "./table/eu";
import { fa } from "./table/fa";
import { fi } from "./table/fi";
import { fil } from "./table/fil";
import { fr } from "./table/fr";
import { gl } from "./table/gl";
import { ha } from "./table/ha";
import { he } from "./table/he";
import { hi } from "./table/hi";
import { hu } from "./table/hu";
import { id } from "./table/id";
import { it } from "./table/it";
import { ja } from "./table/ja";
import { ko } from "./table/ko";
import { ms } from "./table/ms";
import { nl } from "./table/nl";
import { no } from "./table/no";
import { pl } from "./table/pl";
import { pt } from "./table/pt";
import { ro } from "./table/ro";
import { ru } from "./table/ru";
import { sk } from "./table/sk";
import { sv } from "./table/sv";
import { sw } from "./table/sw";
import { th } from "./table/th";
import { tr } from "./table/tr";
import { uk } from "./table/uk";
import { ur } from "./table/ur";
import { vi } from "./table/vi";
import { yo } from "./table/yo";
import { zh } from "./table/zh";
import { zu } from "./table/zu";

/** Every interface text by language; read only through the language provider's `t`. */
export const TRANSLATIONS: Readonly<Record<LocaleCode, TranslationMap>> = {
  af,
  am,
  ar,
  bg,
  bn,
  ca,
  cs,
  da,
  de,
  el,
  en,
  es,
  eu,
  fa,
  fi,
  fil,
  fr,
  gl,
  ha,
  he,
  hi,
  hu,
  id,
  it,
  ja,
  ko,
  ms,
  nl,
  no,
  pl,
  pt,
  ro,
  ru,
  sk,
  sv,
  sw,
  th,
  tr,
  uk,
  ur,
  vi,
  yo,
  zh,
  zu,
};
