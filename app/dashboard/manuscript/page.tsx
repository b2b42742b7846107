import { ManuscriptPage } from "@/web/editor";

export default function ManuscriptRoute() {
  return <ManuscriptPage />;
}
