import { ManuscriptPage } from "@/web/manuscript";

export default function ManuscriptRoute() {
  return <ManuscriptPage />;
}
