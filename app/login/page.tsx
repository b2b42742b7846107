import { Suspense } from "react";
import { LoginPage } from "@/web/sharing";

// The page reads its query on the client; the static export renders the shell.
export default function Login() {
  return (
    <Suspense fallback={null}>
      <LoginPage />
    </Suspense>
  );
}
