import { defaultMetadata, NotFoundPage } from "@/web/site";

export const metadata = defaultMetadata("/404", { noindex: true });

export default function NotFound() {
  return <NotFoundPage />;
}
