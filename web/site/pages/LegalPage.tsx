"use client";

import Link from "next/link";
import { ArrowLeft } from "lucide-react";
import { inlineSpans, privacyPolicy, termsOfService, type LegalBlock, type LegalDocument } from "@/content/legal";
import { Button } from "@/web/foundation/ui/Button";
import { MAILBOXES } from "../site-config";

/** Inline legal text with its bold spans. */
function Inline({ text }: { text: string }) {
  return (
    <>
      {inlineSpans(text).map((span, index) =>
        span.bold ? (
          <strong key={index} className="font-semibold text-[var(--text-primary)]">
            {span.text}
          </strong>
        ) : (
          <span key={index}>{span.text}</span>
        ),
      )}
    </>
  );
}

function Block({ block }: { block: LegalBlock }) {
  if (block.kind === "paragraph") {
    return (
      <p className="my-4">
        <Inline text={block.text} />
      </p>
    );
  }
  if (block.kind === "list") {
    return (
      <ul className="my-4 list-disc space-y-2 pl-6">
        {block.items.map((item, index) => (
          <li key={index}>
            <Inline text={item} />
          </li>
        ))}
      </ul>
    );
  }
  const address = MAILBOXES[block.mailbox];
  return (
    <p className="my-4">
      <Inline text={block.before} />
      <a href={`mailto:${address}`} className="text-[var(--primary)] underline underline-offset-4">
        {address}
      </a>
      <Inline text={block.after} />
    </p>
  );
}

/**
 * A legal page. It always shows the language of its own document, whatever
 * the interface language is: a Spanish policy stays Spanish on an English
 * interface and the English one stays English on a Spanish interface.
 */
function LegalPage({ document }: { document: LegalDocument }) {
  const spanish = document.language === "es";
  return (
    <div className="mx-auto w-full max-w-3xl px-4 pt-28 pb-20 md:px-8 md:pt-32">
      <Button asChild variant="ghost" className="mb-8 gap-2 rounded-full text-[var(--text-secondary)]">
        <Link href={spanish ? "/es" : "/"}>
          <ArrowLeft aria-hidden="true" className="h-4 w-4" />
          {spanish ? "Volver" : "Back"}
        </Link>
      </Button>
      <p className="text-sm text-[var(--text-tertiary)]">{document.lastUpdated}</p>
      <h1 className="mt-2 mb-6 text-4xl font-bold tracking-tight text-[var(--text-primary)] md:text-5xl">{document.title}</h1>
      <div className="leading-7 text-[var(--text-secondary)]">
        <p className="my-4 text-lg">{document.introduction}</p>
        {document.sections.map((section) => (
          <section key={section.heading}>
            <h2 className="mt-10 mb-4 text-2xl font-semibold text-[var(--text-primary)]">{section.heading}</h2>
            {section.blocks.map((block, index) => (
              <Block key={index} block={block} />
            ))}
          </section>
        ))}
      </div>
    </div>
  );
}

export function PrivacyPage() {
  return <LegalPage document={privacyPolicy.en} />;
}

export function PrivacyPageEs() {
  return <LegalPage document={privacyPolicy.es} />;
}

export function TermsPage() {
  return <LegalPage document={termsOfService.en} />;
}

export function TermsPageEs() {
  return <LegalPage document={termsOfService.es} />;
}
