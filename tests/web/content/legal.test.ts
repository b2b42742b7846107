import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { dataUsageFor, dataUsageTexts, inlineSpans, privacyPolicy, termsOfService } from "../../../content/legal";
import type { LegalDocument } from "../../../content/legal";

// Headings and dates the legal pages show, per document and language.
const DOCUMENTS: [name: string, doc: LegalDocument, title: string, updated: string, headings: string[], mailbox: string][] = [
  ["privacy (en)", privacyPolicy.en, "Privacy Policy", "Last updated: May 10, 2026",
    ["The Short Version", "What We Collect", "How We Use It", "Your Content & Copyright", "Data Storage & Security",
      "Third-Party Services", "Your Rights", "Contact"], "privacy"],
  ["privacy (es)", privacyPolicy.es, "Política de Privacidad", "Última actualización: 10 de mayo de 2026",
    ["La Versión Corta", "Qué Recopilamos", "Cómo Lo Usamos", "Tu Contenido y Derechos de Autor",
      "Almacenamiento de Datos y Seguridad", "Servicios de Terceros", "Tus Derechos", "Contacto"], "privacy"],
  ["terms (en)", termsOfService.en, "Terms of Service", "Last updated: May 10, 2026",
    ["1. Your Content Belongs to You", "2. What We Do With Your Data", "3. Your Responsibilities",
      "4. Service Availability", "5. Termination", "6. Changes to These Terms", "7. Contact"], "support"],
  ["terms (es)", termsOfService.es, "Términos de Servicio", "Última actualización: 10 de mayo de 2026",
    ["1. Tu Contenido Te Pertenece", "2. Qué Hacemos Con Tus Datos", "3. Tus Responsabilidades",
      "4. Disponibilidad del Servicio", "5. Terminación", "6. Cambios en Estos Términos", "7. Contacto"], "support"],
];

/** Every piece of inline text of a document. */
function inlineTexts(doc: LegalDocument): string[] {
  const texts = [doc.title, doc.introduction];
  for (const section of doc.sections) {
    texts.push(section.heading);
    for (const block of section.blocks) {
      if (block.kind === "paragraph") texts.push(block.text);
      else if (block.kind === "list") texts.push(...block.items);
      else texts.push(block.before, block.after);
    }
  }
  return texts;
}

describe("legal documents", () => {
  for (const [name, doc, title, updated, headings, mailbox] of DOCUMENTS) {
    it(`${name}: has its title, date line and sections in order`, () => {
      assert.equal(doc.title, title);
      assert.equal(doc.lastUpdated, updated);
      assert.deepEqual(doc.sections.map((section) => section.heading), headings);
      for (const section of doc.sections) assert.ok(section.blocks.length > 0, section.heading);
      assert.ok(doc.introduction.length > 80);
    });

    it(`${name}: ends with the contact sentence around the ${mailbox} address`, () => {
      const contacts = doc.sections.flatMap((section) => section.blocks.filter((block) => block.kind === "contact"));
      assert.equal(contacts.length, 1);
      assert.deepEqual(doc.sections.at(-1)?.blocks, contacts);
      assert.equal(contacts[0].kind === "contact" && contacts[0].mailbox, mailbox);
    });

    it(`${name}: marks only bold text, in balanced pairs on one line`, () => {
      for (const text of inlineTexts(doc)) {
        assert.equal(text.split("**").length % 2, 1, `unbalanced bold: ${text}`);
        assert.doesNotMatch(text, /[`#<>[\]_\n]|(^|\s)\*(?!\*)/, `markup other than bold: ${text}`);
      }
    });
  }

  it("describes the stores this software really uses and no tracking", () => {
    const privacy = inlineTexts(privacyPolicy.en).join(" ");
    for (const fact of ["Tovik backend service", "SQLite", "browser", "no third-party analytics", "YouTube", "Argon2id", "30 days"]) {
      assert.ok(privacy.includes(fact), fact);
    }
    const privacyEs = inlineTexts(privacyPolicy.es).join(" ");
    for (const fact of ["servicio de Tovik", "SQLite", "navegador", "ni analítica de terceros", "YouTube", "Argon2id", "30 días"]) {
      assert.ok(privacyEs.includes(fact), fact);
    }
  });
});

describe("data-usage texts", () => {
  it("holds the English and Spanish titles, points and footnotes", () => {
    const cases: [language: "en" | "es", title: string, points: string[], footnote: string][] = [
      ["en", "Data Usage and AI", ["Service Improvement Only", "No AI Training", "You Own Your Data", "No Selling Data"], "Last updated: May 2026"],
      ["es", "Uso de Datos e IA", ["Solo Mejora del Servicio", "Sin Entrenamiento de IA", "Tú Eres el Dueño", "No Vendemos tus Datos"], "Última actualización: Mayo de 2026"],
    ];
    for (const [language, title, points, footnote] of cases) {
      const text = dataUsageTexts[language];
      assert.equal(text.title, title);
      assert.deepEqual(text.points.map((point) => point.title), points);
      assert.deepEqual(text.points.map((point) => point.icon), ["database", "circuit-brain", "shield-check", "badge-check"]);
      assert.equal(text.footnote, footnote);
    }
    assert.equal(
      dataUsageTexts.en.points[1].text,
      "We will not train AI models on your work. Your manuscripts, characters, and world-building notes are private and are never used as training data for any generative AI.",
    );
  });

  it("is Spanish for the language es and English for every other language", () => {
    const cases: [string, string][] = [["es", "Uso de Datos e IA"], ["en", "Data Usage and AI"], ["fr", "Data Usage and AI"],
      ["ja", "Data Usage and AI"], ["ES", "Data Usage and AI"], ["", "Data Usage and AI"]];
    for (const [language, title] of cases) assert.equal(dataUsageFor(language).title, title, language);
  });
});

describe("inlineSpans", () => {
  const cases: [string, { text: string; bold: boolean }[]][] = [
    ["plain", [{ text: "plain", bold: false }]],
    ["**Bold:** rest", [{ text: "Bold:", bold: true }, { text: " rest", bold: false }]],
    ["a **b** c **d**", [{ text: "a ", bold: false }, { text: "b", bold: true }, { text: " c ", bold: false }, { text: "d", bold: true }]],
    ["open **never closed", [{ text: "open **never closed", bold: false }]],
    ["", []],
  ];
  for (const [text, expected] of cases) it(JSON.stringify(text), () => assert.deepEqual(inlineSpans(text), expected));
});
