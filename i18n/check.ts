// Command-line form of the table validator, for translators adding a
// language: `npm run check:i18n` lists every problem, with a line per
// language giving how many keys it lacks and how many texts it repeats in
// English, and fails when any problem exists. Naming languages
// (`npm run check:i18n -- es fr`) limits the check to them; `--same` also
// lists the texts they repeat in English, for a translator to look over.
import { TRANSLATIONS } from "./index";
import { keysSameAsEnglish, missingKeys, validateTranslations } from "./validate";

const args = process.argv.slice(2);
const listSame = args.includes("--same");
const named = args.filter((arg) => !arg.startsWith("--"));
const unknown = named.filter((code) => !(code in TRANSLATIONS));
if (unknown.length > 0) {
  console.error(`unknown language: ${unknown.join(" ")}`);
  process.exit(2);
}
const chosen = (code: string) => named.length === 0 || named.includes(code);
const english = TRANSLATIONS.en;

const problems = validateTranslations(TRANSLATIONS).filter((problem) => chosen(problem.locale));
// Missing keys are counted per language below; listed one by one only for named languages.
for (const problem of problems) {
  if (problem.reason !== "missing" || named.length > 0) console.error(`${problem.locale}\t${problem.key}\t${problem.reason}`);
}

console.log("language\tkeys\tmissing\tsame as English");
for (const [code, table] of Object.entries(TRANSLATIONS)) {
  if (code === "en" || !chosen(code)) continue;
  const same = keysSameAsEnglish(table, english);
  console.log(`${code}\t${Object.keys(table).length}\t${missingKeys(table, english).length}\t${same.length}`);
  if (listSame) for (const key of same) console.log(`\t${key}\t${english[key]}`);
}
console.log(problems.length === 0 ? "translation table: no problems" : `translation table: ${problems.length} problems`);
process.exitCode = problems.length === 0 ? 0 : 1;
