import { TermsPageEs, spanishLegalMetadata } from "@/web/site";

// Only Spanish has its own terms of service; every other language reads the English page.
export const dynamicParams = false;

export function generateStaticParams() {
  return [{ locale: "es" }];
}

export const metadata = spanishLegalMetadata("/terms", "Términos de Servicio");

export default function Page() {
  return <TermsPageEs />;
}
