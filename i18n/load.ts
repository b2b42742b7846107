import { en } from "./table/en";
import { isSupportedLocale, type LocaleCode } from "./locales";
import type { TranslationMap } from "./translate";

/**
 * The translation tables as the web application loads them. English, the
 * complete reference and the fallback of every lookup, is part of the
 * application's code; every other language is a chunk of its own, fetched the
 * first time that language is needed. A page therefore carries one or two
 * tables instead of all 44.
 *
 * Tools and tests that need every table at once import `TRANSLATIONS` from
 * the package's index instead.
 */
export const ENGLISH_TABLE: TranslationMap = en;

const LOADERS: Record<Exclude<LocaleCode, "en">, () => Promise<TranslationMap>> = {
  af: () => import("./table/af").then((module) => module.af),
  am: () => import("./table/am").then((module) => module.am),
  ar: () => import("./table/ar").then((module) => module.ar),
  bg: () => import("./table/bg").then((module) => module.bg),
  bn: () => import("./table/bn").then((module) => module.bn),
  ca: () => import("./table/ca").then((module) => module.ca),
  cs: () => import("./table/cs").then((module) => module.cs),
  da: () => import("./table/da").then((module) => module.da),
  de: () => import("./table/de").then((module) => module.de),
  el: () => import("./table/el").then((module) => module.el),
  es: () => import("./table/es").then((module) => module.es),
  eu: () => import("./table/eu").then((module) => module.eu),
  fa: () => import("./table/fa").then((module) => module.fa),
  fi: () => import("./table/fi").then((module) => module.fi),
  fil: () => import("./table/fil").then((module) => module.fil),
  fr: () => import("./table/fr").then((module) => module.fr),
  gl: () => import("./table/gl").then((module) => module.gl),
  ha: () => import("./table/ha").then((module) => module.ha),
  he: () => import("./table/he").then((module) => module.he),
  hi: () => import("./table/hi").then((module) => module.hi),
  hu: () => import("./table/hu").then((module) => module.hu),
  id: () => import("./table/id").then((module) => module.id),
  it: () => import("./table/it").then((module) => module.it),
  ja: () => import("./table/ja").then((module) => module.ja),
  ko: () => import("./table/ko").then((module) => module.ko),
  ms: () => import("./table/ms").then((module) => module.ms),
  nl: () => import("./table/nl").then((module) => module.nl),
  no: () => import("./table/no").then((module) => module.no),
  pl: () => import("./table/pl").then((module) => module.pl),
  pt: () => import("./table/pt").then((module) => module.pt),
  ro: () => import("./table/ro").then((module) => module.ro),
  ru: () => import("./table/ru").then((module) => module.ru),
  sk: () => import("./table/sk").then((module) => module.sk),
  sv: () => import("./table/sv").then((module) => module.sv),
  sw: () => import("./table/sw").then((module) => module.sw),
  th: () => import("./table/th").then((module) => module.th),
  tr: () => import("./table/tr").then((module) => module.tr),
  uk: () => import("./table/uk").then((module) => module.uk),
  ur: () => import("./table/ur").then((module) => module.ur),
  vi: () => import("./table/vi").then((module) => module.vi),
  yo: () => import("./table/yo").then((module) => module.yo),
  zh: () => import("./table/zh").then((module) => module.zh),
  zu: () => import("./table/zu").then((module) => module.zu),
};

const loaded = new Map<string, TranslationMap>([["en", en]]);
const pending = new Map<string, Promise<TranslationMap | undefined>>();

/** The table of `code` when it has been loaded already, else undefined. */
export function loadedTable(code: string): TranslationMap | undefined {
  return loaded.get(code);
}

/**
 * Loads the table of `code` once; later calls share the first call's promise.
 * An unsupported code, or a chunk that fails to load, gives undefined, and
 * lookups then show English. The promise of a failed load is kept too: the
 * language provider may wait on it while rendering, which needs the same
 * promise on every render.
 */
export function loadTable(code: string): Promise<TranslationMap | undefined> {
  const ready = loaded.get(code);
  if (ready) return Promise.resolve(ready);
  if (!isSupportedLocale(code) || code === "en") return Promise.resolve(undefined);
  let promise = pending.get(code);
  if (!promise) {
    promise = LOADERS[code]().then(
      (table) => {
        loaded.set(code, table);
        return table;
      },
      (error: unknown) => {
        console.error(`[LanguageProvider] Could not load the ${code} texts:`, error);
        return undefined;
      },
    );
    pending.set(code, promise);
  }
  return promise;
}

type TrackedTable = Promise<TranslationMap | undefined> & { status?: "fulfilled"; value?: TranslationMap | undefined };
const tracked = new Map<string, TrackedTable>();

/**
 * The same promise as `loadTable` for every call with `code`, marked as
 * fulfilled (with its value) once it has settled. React's `use` reads that
 * mark, so a component that waits on a table it already has does not
 * suspend again, and one waiting during hydration resumes when it arrives.
 */
export function tableWhenLoaded(code: string): TrackedTable {
  let promise = tracked.get(code);
  if (!promise) {
    const settled: TrackedTable = loadTable(code);
    const ready = loaded.get(code);
    if (ready || !isSupportedLocale(code) || code === "en") {
      settled.status = "fulfilled";
      settled.value = ready;
    } else {
      void settled.then((table) => {
        settled.status = "fulfilled";
        settled.value = table;
      });
    }
    promise = settled;
    tracked.set(code, promise);
  }
  return promise;
}
