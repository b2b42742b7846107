// Command-line form of the table validator, for translators adding a
// language: `npm run check:i18n` lists every problem and fails when any exists.
import { TRANSLATIONS } from "./index";
import { validateTranslations } from "./validate";

const problems = validateTranslations(TRANSLATIONS);
for (const problem of problems) console.error(`${problem.locale}\t${problem.key}\t${problem.reason}`);
const counts = Object.entries(TRANSLATIONS).map(([code, table]) => `${code}:${Object.keys(table).length}`);
console.log(`keys per language: ${counts.join(" ")}`);
console.log(problems.length === 0 ? "translation table: no problems" : `translation table: ${problems.length} problems`);
process.exitCode = problems.length === 0 ? 0 : 1;
